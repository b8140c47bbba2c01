/*
 * Keeps a pool of GTK labels in step with the readings that have no action. Each update first fits
 * the pool's size, then refills every label in order, so a label belongs to a position and not to
 * a particular reading.
 */
#include "host/readable_texts.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace tavrin::host {

ReadableTexts::ReadableTexts(GtkWidget* layer)
    : m_layer(layer)
{
}

ReadableTexts::~ReadableTexts()
{
    // Drops only the pool's own references; the labels are not removed from the layer here.
    for (GtkWidget* label : m_labels)
        g_object_unref(label);
}

void ReadableTexts::update(const std::vector<ScreenReading>& readings, double zoom)
{
    const auto count = static_cast<std::size_t>(
        std::ranges::count_if(readings, [](const auto& reading) { return !reading.action; }));
    while (m_labels.size() > count) {
        gtk_container_remove(GTK_CONTAINER(m_layer), m_labels.back());
        g_object_unref(m_labels.back());
        m_labels.pop_back();
    }
    while (m_labels.size() < count) {
        // Sinking the floating reference gives the pool one of its own, so the pointer stays valid
        // after the layer lets the label go.
        GtkWidget* label = GTK_WIDGET(g_object_ref_sink(gtk_label_new(nullptr)));
        // Out of sight, but no wider than the text it stands for.
        gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
        gtk_fixed_put(GTK_FIXED(m_layer), label, 0, 0);
        gtk_widget_show(label);
        m_labels.push_back(label);
    }
    // Advances only for readings without an action, the same test that sized the pool, so it stays
    // in range.
    std::size_t index = 0;
    for (const auto& reading : readings) {
        if (reading.action)
            continue;
        GtkWidget* label = m_labels[index++];
        gtk_label_set_text(GTK_LABEL(label), reading.name.c_str());
        atk_object_set_description(gtk_widget_get_accessible(label), reading.description.c_str());
        const auto& frame = reading.frame;
        gtk_fixed_move(GTK_FIXED(m_layer), label, int(std::round(frame.x * zoom)),
                       int(std::round(frame.y * zoom)));
        gtk_widget_set_size_request(label, std::max(1, int(std::round(frame.width * zoom))), -1);
    }
}

} // namespace tavrin::host
