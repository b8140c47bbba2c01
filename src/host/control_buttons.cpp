#include "host/control_buttons.hpp"

#include <gtk/gtk.h>

#include <cmath>
#include <set>
#include <variant>

namespace tavrin::host {

namespace {

// What tells one control from another across entries: the intent it runs and
// the values it runs with.
std::string identity(const ButtonAction& action)
{
    std::string text = action.intentName;
    for (const auto& [name, value] : action.parameters) {
        text += '\n' + name + '=';
        if (const auto* string = std::get_if<std::string>(&value))
            text += *string;
        else
            text += std::to_string(std::get<std::int64_t>(value));
    }
    return text;
}

} // namespace

ControlButtons::ControlButtons(PressHandler press)
    : m_press(std::move(press))
    , m_layer(gtk_fixed_new())
{
    g_object_ref_sink(m_layer);
    gtk_widget_set_can_target(m_layer, FALSE);
}

ControlButtons::~ControlButtons()
{
    for (auto& [key, control] : m_controls)
        g_signal_handlers_disconnect_by_data(control.button, this);
    g_object_unref(m_layer);
}

void ControlButtons::clicked(GtkWidget* button, void* data)
{
    auto* self = static_cast<ControlButtons*>(data);
    for (auto& [key, control] : self->m_controls) {
        if (control.button == button) {
            // A copy: the press may replace the controls before it returns.
            const ButtonAction action = control.action;
            self->m_press(action);
            return;
        }
    }
}

void ControlButtons::update(const std::vector<ui::ButtonPlacement>& placements, double zoom)
{
    std::set<std::string> seen;
    GtkWidget* previous = nullptr;
    for (const auto& placement : placements) {
        // Two controls running the same thing stay two buttons.
        std::string key = identity(placement.action);
        while (seen.contains(key))
            key += '\n';
        seen.insert(key);

        auto [found, created] = m_controls.try_emplace(key);
        Control& control = found->second;
        if (created) {
            control.button = gtk_button_new();
            gtk_widget_add_css_class(control.button, "tavrin-control");
            gtk_widget_set_can_target(control.button, FALSE);
            gtk_widget_set_focus_on_click(control.button, FALSE);
            g_signal_connect(control.button, "clicked", G_CALLBACK(&ControlButtons::clicked), this);
            gtk_fixed_put(GTK_FIXED(m_layer), control.button, 0, 0);
        }
        control.action = placement.action;
        const auto& frame = placement.frame;
        const double left = std::round(frame.x * zoom);
        const double top = std::round(frame.y * zoom);
        gtk_fixed_move(GTK_FIXED(m_layer), control.button, left, top);
        gtk_widget_set_size_request(control.button,
                                    int(std::round((frame.x + frame.width) * zoom) - left),
                                    int(std::round((frame.y + frame.height) * zoom) - top));
        const std::string label =
            placement.accessibilityLabel.value_or(placement.action.intentName);
        gtk_accessible_update_property(GTK_ACCESSIBLE(control.button),
                                       GTK_ACCESSIBLE_PROPERTY_LABEL, label.c_str(), -1);
        // The focus chain follows the children's order, which follows the drawing's.
        gtk_widget_insert_after(control.button, m_layer, previous);
        previous = control.button;
    }
    for (auto control = m_controls.begin(); control != m_controls.end();) {
        if (seen.contains(control->first)) {
            ++control;
            continue;
        }
        g_signal_handlers_disconnect_by_data(control->second.button, this);
        gtk_fixed_remove(GTK_FIXED(m_layer), control->second.button);
        control = m_controls.erase(control);
    }
}

} // namespace tavrin::host
