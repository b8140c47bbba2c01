#pragma once

#include "toolkit/layout/layout.hpp"

#include <vector>

typedef struct _GtkWidget GtkWidget;

namespace tavrin::host {

// The widget's texts for screen readers, such as the day ring's percentage
// and the summary line: one label under each text outside the controls (or
// under a view with an accessibility label, which reads as that label), out
// of sight beneath the drawing, in the order they are drawn.
class ReadableTexts {
public:
    ReadableTexts();
    ~ReadableTexts();
    ReadableTexts(const ReadableTexts&) = delete;
    ReadableTexts& operator=(const ReadableTexts&) = delete;

    GtkWidget* widget() const { return m_layer; }

    void update(const ui::LayoutResult& layout, double zoom);

private:
    GtkWidget* m_layer = nullptr;
    std::vector<GtkWidget*> m_labels;
};

} // namespace tavrin::host
