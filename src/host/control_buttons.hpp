#pragma once

#include "core/appintents/button_action.hpp"
#include "host/screen_readings.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;

namespace tavrin::host {

// The widget's controls for the keyboard and for screen readers: one button
// under each control's frame, out of sight beneath the drawing, in the order
// the controls are drawn, named by the control's accessibility label and
// described by its state. Tab moves between them, Space or Enter runs `press`
// with the control's action. A control keeps its button across new entries, so
// the focus stays on the habit that was pressed even when it moves.
class ControlButtons {
public:
    using PressHandler = std::function<void(const ButtonAction&)>;

    explicit ControlButtons(PressHandler press);
    ~ControlButtons();
    ControlButtons(const ControlButtons&) = delete;
    ControlButtons& operator=(const ControlButtons&) = delete;

    // The layer to put beneath the drawing; the readable texts share it.
    GtkWidget* widget() const { return m_layer; }

    // The readings with an action become the buttons; `zoom` turns points
    // into the window's logical pixels.
    void update(const std::vector<ScreenReading>& readings, double zoom);

    // The buttons in the readings' order.
    const std::vector<GtkWidget*>& buttons() const { return m_order; }

    // The button that has the keyboard focus and its control's frame in
    // points; none when no control has it.
    GtkWidget* focused() const;
    std::optional<ui::Rect> focusedFrame() const;

private:
    struct Control {
        GtkWidget* button = nullptr;
        ButtonAction action;
        ui::Rect frame;
    };

    static void clicked(GtkWidget* button, void* data);
    static int focus(GtkWidget* layer, int direction, void* data);

    PressHandler m_press;
    GtkWidget* m_layer = nullptr;
    std::map<std::string, Control> m_controls;
    // The buttons in drawing order, which is the order Tab follows.
    std::vector<GtkWidget*> m_order;
};

} // namespace tavrin::host
