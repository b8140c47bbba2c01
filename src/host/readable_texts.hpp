#pragma once

#include "host/screen_readings.hpp"

#include <vector>

typedef struct _GtkWidget GtkWidget;

namespace tavrin::host {

// The widget's readings that are not controls, such as a habit that cannot
// be pressed, the day ring's percentage and the summary line: one label under
// each, out of sight beneath the drawing, in the layer the controls' buttons
// lie in.
class ReadableTexts {
public:
    explicit ReadableTexts(GtkWidget* layer);
    ~ReadableTexts();
    ReadableTexts(const ReadableTexts&) = delete;
    ReadableTexts& operator=(const ReadableTexts&) = delete;

    // `zoom` turns points into the window's logical pixels.
    void update(const std::vector<ScreenReading>& readings, double zoom);

    // The labels in the readings' order.
    const std::vector<GtkWidget*>& labels() const { return m_labels; }

private:
    GtkWidget* m_layer = nullptr;
    std::vector<GtkWidget*> m_labels;
};

} // namespace tavrin::host
