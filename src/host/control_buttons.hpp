#pragma once

#include "platform/appintents/button_action.hpp"
#include "platform/ui/hit_testing/hit_test.hpp"

#include <functional>
#include <map>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;

namespace tavrin::host {

// The widget's controls for the keyboard and for screen readers: one
// transparent button laid over each control's frame, in the order the
// controls are drawn, announced by the control's accessibility label. Tab
// moves between them, Space or Enter runs `press` with the control's action.
// They let the pointer through, so a click is hit-tested on the drawing
// itself. A control keeps its button across new entries, so the focus stays on
// the habit that was pressed even when it moves.
class ControlButtons {
public:
    using PressHandler = std::function<void(const ButtonAction&)>;

    explicit ControlButtons(PressHandler press);
    ~ControlButtons();
    ControlButtons(const ControlButtons&) = delete;
    ControlButtons& operator=(const ControlButtons&) = delete;

    // The layer to put over the drawing.
    GtkWidget* widget() const { return m_layer; }

    // `zoom` turns points into the window's logical pixels.
    void update(const std::vector<ui::ButtonPlacement>& placements, double zoom);

private:
    struct Control {
        GtkWidget* button = nullptr;
        ButtonAction action;
    };

    static void clicked(GtkWidget* button, void* data);

    PressHandler m_press;
    GtkWidget* m_layer = nullptr;
    std::map<std::string, Control> m_controls;
};

} // namespace tavrin::host
