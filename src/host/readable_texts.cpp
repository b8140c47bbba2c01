#include "host/readable_texts.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

namespace tavrin::host {

namespace {

struct Reading {
    std::string text;
    ui::Rect frame;
};

// The controls read as themselves, so nothing inside one is collected.
void collect(const ui::PlacedNode& node, std::vector<Reading>& readings)
{
    if (std::holds_alternative<ui::PlacedButton>(node.content))
        return;
    if (node.accessibilityLabel && !node.accessibilityLabel->empty()) {
        readings.push_back({*node.accessibilityLabel, node.frame});
        return;
    }
    if (const auto* text = std::get_if<ui::PlacedText>(&node.content)) {
        if (!text->content.empty())
            readings.push_back({text->content, node.frame});
        return;
    }
    for (const auto& child : node.children)
        collect(child, readings);
}

} // namespace

ReadableTexts::ReadableTexts()
    : m_layer(gtk_fixed_new())
{
    g_object_ref_sink(m_layer);
}

ReadableTexts::~ReadableTexts()
{
    for (GtkWidget* label : m_labels)
        g_object_unref(label);
    g_object_unref(m_layer);
}

void ReadableTexts::update(const ui::LayoutResult& layout, double zoom)
{
    std::vector<Reading> readings;
    collect(layout.root, readings);
    while (m_labels.size() > readings.size()) {
        gtk_container_remove(GTK_CONTAINER(m_layer), m_labels.back());
        g_object_unref(m_labels.back());
        m_labels.pop_back();
    }
    while (m_labels.size() < readings.size()) {
        GtkWidget* label = GTK_WIDGET(g_object_ref_sink(gtk_label_new(nullptr)));
        // Out of sight, but no wider than the text it stands for.
        gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
        gtk_fixed_put(GTK_FIXED(m_layer), label, 0, 0);
        gtk_widget_show(label);
        m_labels.push_back(label);
    }
    for (std::size_t index = 0; index < readings.size(); ++index) {
        GtkWidget* label = m_labels[index];
        gtk_label_set_text(GTK_LABEL(label), readings[index].text.c_str());
        const auto& frame = readings[index].frame;
        gtk_fixed_move(GTK_FIXED(m_layer), label, int(std::round(frame.x * zoom)),
                       int(std::round(frame.y * zoom)));
        gtk_widget_set_size_request(label, std::max(1, int(std::round(frame.width * zoom))), -1);
    }
}

} // namespace tavrin::host
