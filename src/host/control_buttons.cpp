/*
 * Keeps a layer of real GTK buttons in step with the controls in the drawing. `update` matches
 * each reading to a button by a key made from its action, reusing, creating or removing buttons as
 * needed. `m_controls` holds the buttons by key with their latest action and frame, while
 * `m_order` lists the same buttons in reading order for `focus`. A click goes back through
 * `m_controls` to the action and on to the press handler.
 */
#include "host/control_buttons.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <variant>

namespace tavrin::host {

namespace {

// What tells one control from another across entries: the intent it runs and
// the values it runs with.
std::string identity(const ButtonAction& action)
{
    // An intent Toggle with the parameter day=3 gives "Toggle", a line break and "day=3".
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

bool forward(GtkDirectionType direction)
{
    return direction == GTK_DIR_TAB_FORWARD || direction == GTK_DIR_DOWN ||
           direction == GTK_DIR_RIGHT;
}

} // namespace

ControlButtons::ControlButtons(PressHandler press)
    : m_press(std::move(press))
    , m_layer(gtk_fixed_new())
{
    // Takes the floating reference as our own, so the layer is still there for the destructor even
    // if its window has gone.
    g_object_ref_sink(m_layer);
    g_signal_connect(m_layer, "focus", G_CALLBACK(&ControlButtons::focus), this);
}

ControlButtons::~ControlButtons()
{
    // The handlers carry `this`, and a widget may live on while something else holds a reference,
    // so they are disconnected before the references are given up.
    g_signal_handlers_disconnect_by_data(m_layer, this);
    for (auto& [key, control] : m_controls) {
        g_signal_handlers_disconnect_by_data(control.button, this);
        g_object_unref(control.button);
    }
    g_object_unref(m_layer);
}

void ControlButtons::clicked(GtkWidget* button, void* data)
{
    // The action is looked up at the time of the click, so a button kept across entries runs what
    // the latest `update` gave it.
    auto* self = static_cast<ControlButtons*>(data);
    for (auto& [key, control] : self->m_controls) {
        if (control.button == button) {
            // A copy: the press may replace the controls before it returns.
            const ButtonAction action = control.action;
            self->m_press(action);
            // The loop must not go on after the press, which may have changed the map under it.
            return;
        }
    }
}

// Tab follows the drawing's order rather than GTK's reading of the places.
int ControlButtons::focus(GtkWidget*, int direction, void* data)
{
    // TRUE tells GTK that the move has been handled. With three buttons, forward from the second
    // reaches the third, and forward from there gives FALSE; with none focused, backward starts at
    // the third.
    auto* self = static_cast<ControlButtons*>(data);
    const auto& order = self->m_order;
    if (order.empty())
        return FALSE;
    const auto current =
        std::ranges::find_if(order, [](GtkWidget* button) { return gtk_widget_is_focus(button); });
    const bool ahead = forward(GtkDirectionType(direction));
    std::ptrdiff_t next = 0;
    if (current == order.end())
        next = ahead ? 0 : std::ptrdiff_t(order.size()) - 1;
    else
        next = (current - order.begin()) + (ahead ? 1 : -1);
    // Past either end the focus leaves, and the window starts over.
    if (next < 0 || next >= std::ptrdiff_t(order.size()))
        return FALSE;
    gtk_widget_grab_focus(order[std::size_t(next)]);
    return TRUE;
}

void ControlButtons::update(const std::vector<ScreenReading>& readings, double zoom)
{
    std::set<std::string> seen;
    m_order.clear();
    for (const auto& reading : readings) {
        if (!reading.action)
            continue;
        // Two controls running the same thing stay two buttons.
        std::string key = identity(*reading.action);
        // The first of several equal controls gets the plain key, the second one extra line break,
        // the third two. They are therefore told apart by reading order.
        while (seen.contains(key))
            key += '\n';
        seen.insert(key);

        // A key known from the last entry finds its old button, and with it the keyboard focus.
        auto [found, created] = m_controls.try_emplace(key);
        Control& control = found->second;
        if (created) {
            // Held by us too, so that it outlives the window it is shown in.
            control.button = GTK_WIDGET(g_object_ref_sink(gtk_button_new()));
            gtk_style_context_add_class(gtk_widget_get_style_context(control.button),
                                        "tavrin-control");
            // A mouse click leaves the keyboard focus where it was.
            gtk_widget_set_focus_on_click(control.button, FALSE);
            g_signal_connect(control.button, "clicked", G_CALLBACK(&ControlButtons::clicked), this);
            gtk_fixed_put(GTK_FIXED(m_layer), control.button, 0, 0);
            gtk_widget_show(control.button);
        }
        control.action = *reading.action;
        control.frame = reading.frame;
        const auto& frame = reading.frame;
        // The edges are rounded, not the size, so frames that share an edge still meet. At zoom
        // 1.5, x 10.4 and width 10.4 give edges 16 and 31 and so a width of 15, where rounding
        // 15.6 alone would give 16.
        const double left = std::round(frame.x * zoom);
        const double top = std::round(frame.y * zoom);
        gtk_fixed_move(GTK_FIXED(m_layer), control.button, int(left), int(top));
        gtk_widget_set_size_request(control.button,
                                    int(std::round((frame.x + frame.width) * zoom) - left),
                                    int(std::round((frame.y + frame.height) * zoom) - top));
        AtkObject* accessible = gtk_widget_get_accessible(control.button);
        atk_object_set_name(accessible, reading.name.c_str());
        atk_object_set_description(accessible, reading.description.c_str());
        m_order.push_back(control.button);
    }
    // Buttons whose key did not come up this time go: the layer drops its reference first, then
    // ours is released. `erase` hands back the next position, as the old one is no longer valid.
    for (auto control = m_controls.begin(); control != m_controls.end();) {
        if (seen.contains(control->first)) {
            ++control;
            continue;
        }
        g_signal_handlers_disconnect_by_data(control->second.button, this);
        gtk_container_remove(GTK_CONTAINER(m_layer), control->second.button);
        g_object_unref(control->second.button);
        control = m_controls.erase(control);
    }
}

GtkWidget* ControlButtons::focused() const
{
    // This is the focus within the button's own window, so a button can be found here even while
    // that window is not the active one.
    for (const auto& [key, control] : m_controls)
        if (gtk_widget_is_focus(control.button))
            return control.button;
    return nullptr;
}

std::optional<ui::Rect> ControlButtons::focusedFrame() const
{
    // The frame is the one last given to `update`, before zoom and rounding.
    for (const auto& [key, control] : m_controls)
        if (gtk_widget_is_focus(control.button))
            return control.frame;
    return std::nullopt;
}

} // namespace tavrin::host
