/*
 * Draws the habits as rows in one vertical box and reports each click to the handler given at
 * construction. show destroys the old rows and builds new ones through rowWidget, whose buttons
 * come from actionButton. That keeps two records for each button: a binding that tells clicked
 * which habit and action it stands for, and an entry in m_buttons by which the focus finds its way
 * back. Both must be cleared together with the widgets they describe.
 */
#include "app/window/habit_list.hpp"

#include "app/window/accessible_names.hpp"
#include "app/window/icon_markup.hpp"
#include "app/window/row_texts.hpp"
#include "core/palette/palette.hpp"

#include <fmt/format.h>

namespace tavrin::app {

namespace {

constexpr int rowSpacing = 8;
constexpr int rowBorder = 6;
constexpr int iconSize = 18;
// Symbols and emoji differ in width; one column keeps the names aligned.
constexpr int iconColumnWidth = 28;

// Ellipsizing lets the label shrink below its text, so a long name is cut with dots and does not
// widen the window.
GtkWidget* leftLabel(const std::string& text)
{
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0.0F);
    gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
    return label;
}

} // namespace

// The box starts with a floating reference, which the container it is packed into takes over; the
// list itself holds none.
HabitList::HabitList(ActionHandler onAction)
    : m_onAction(std::move(onAction))
    , m_box(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0))
{
}

GtkWidget* HabitList::actionButton(const Habit& habit, RowAction action, const std::string& label,
                                   const std::string& accessibleName)
{
    GtkWidget* button = gtk_button_new_with_label(label.c_str());
    nameForScreenReaders(button, accessibleName);
    gtk_widget_set_tooltip_text(button, accessibleName.c_str());
    // The signal keeps a bare pointer to the binding. Being on the heap, it stays at its address
    // while m_bindings grows, and it has to live as long as the button.
    auto binding = std::make_unique<ButtonBinding>(ButtonBinding{this, habit, action});
    g_signal_connect(button, "clicked", G_CALLBACK(clicked), binding.get());
    m_bindings.push_back(std::move(binding));
    m_buttons.emplace_back(Focus{habit.id, action}, button);
    return button;
}

void HabitList::clicked(GtkButton* button, gpointer data)
{
    (void)button;
    const auto* binding = static_cast<const ButtonBinding*>(data);
    // Noted before the handler runs, since a rebuild within it looks up this button's successor.
    binding->list->m_lastFocus = Focus{binding->habit.id, binding->action};
    // A copy: the handler may rebuild the list, and this binding with it.
    const Habit habit = binding->habit;
    const RowAction action = binding->action;
    binding->list->m_onAction(habit, action);
}

GtkWidget* HabitList::rowWidget(const HabitRow& row)
{
    const Habit& habit = row.habit;
    GtkWidget* line = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, rowSpacing);
    gtk_container_set_border_width(GTK_CONTAINER(line), rowBorder);

    GtkWidget* icon = gtk_label_new(nullptr);
    const auto& tint = Palette::habitTints()[Palette::tintIndex(habit.colorIndex)];
    gtk_label_set_markup(GTK_LABEL(icon),
                         iconMarkup(habit.icon, iconSize, tint.solidLight).c_str());
    // The name and the progress say it all; the glyph is not read apart.
    nameForScreenReaders(icon, "");
    // A minimum width only; -1 leaves the height to the glyph.
    gtk_widget_set_size_request(icon, iconColumnWidth, -1);
    gtk_box_pack_start(GTK_BOX(line), icon, FALSE, FALSE, 0);

    GtkWidget* texts = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(texts), leftLabel(habit.name), FALSE, FALSE, 0);
    GtkWidget* progress = leftLabel(describeProgress(row));
    gtk_style_context_add_class(gtk_widget_get_style_context(progress), "dim-label");
    gtk_box_pack_start(GTK_BOX(texts), progress, FALSE, FALSE, 0);
    // The texts take all spare width, which pushes the buttons to the right end of the row.
    gtk_box_pack_start(GTK_BOX(line), texts, TRUE, TRUE, 0);

    // Without a press label the row has no press button, and Edit comes first.
    if (auto label = pressLabel(row))
        gtk_box_pack_start(GTK_BOX(line),
                           actionButton(habit, RowAction::press, *label,
                                        fmt::format("{}: {}", *label, habit.name)),
                           FALSE, FALSE, 0);
    // Each action with its short label and the words for the tooltip and screen readers. "Up" is
    // the same on every row, so the second text names the habit: "Move Reading up".
    const std::pair<RowAction, std::pair<const char*, std::string>> buttons[] = {
        {RowAction::edit, {"Edit", fmt::format("Edit {}", habit.name)}},
        {RowAction::moveUp, {"Up", fmt::format("Move {} up", habit.name)}},
        {RowAction::moveDown, {"Down", fmt::format("Move {} down", habit.name)}},
        {RowAction::archive, {"Archive", fmt::format("Archive {}", habit.name)}},
    };
    for (const auto& [action, words] : buttons)
        gtk_box_pack_start(GTK_BOX(line), actionButton(habit, action, words.first, words.second),
                           FALSE, FALSE, 0);
    return line;
}

// Replaces all rows and then restores the focus. The order matters: read the focus, destroy the
// widgets, clear the records, build, show, and only then grab the focus.
void HabitList::show(const std::vector<HabitRow>& rows)
{
    // Which button had the keyboard, to give it back after the rebuild.
    for (const auto& [focus, button] : m_buttons)
        if (gtk_widget_has_focus(button))
            m_lastFocus = focus;
    // The returned list is a copy, so destroying the children does not disturb the walk;
    // g_list_free then frees the links alone.
    GList* children = gtk_container_get_children(GTK_CONTAINER(m_box));
    for (GList* child = children; child; child = child->next)
        gtk_widget_destroy(GTK_WIDGET(child->data));
    g_list_free(children);
    // Cleared only after the buttons are gone, as their signals point into m_bindings. The
    // pointers in m_buttons are stale by now.
    m_buttons.clear();
    m_bindings.clear();

    if (rows.empty())
        gtk_box_pack_start(GTK_BOX(m_box),
                           leftLabel("No habits yet: add one with Add habit (Alt+A)."), FALSE,
                           FALSE, 0);
    for (const auto& row : rows) {
        gtk_box_pack_start(GTK_BOX(m_box), rowWidget(row), FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(m_box), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE,
                           FALSE, 0);
    }
    gtk_widget_show_all(m_box);
    // No button was focused or clicked so far, so the keyboard is left where it is.
    if (!m_lastFocus)
        return;
    // Matched by habit and action, not by place: after Up on the third row the focus follows that
    // habit to the second.
    for (const auto& [focus, button] : m_buttons)
        if (focus.habit == m_lastFocus->habit && focus.action == m_lastFocus->action) {
            gtk_widget_grab_focus(button);
            return;
        }
    // The habit went (archived): the keyboard stays in the list.
    focusFirst();
}

void HabitList::focusFirst()
{
    // Buttons are recorded as they are built, so the front one belongs to the top row. With no
    // habits there is nothing to focus.
    if (!m_buttons.empty())
        gtk_widget_grab_focus(m_buttons.front().second);
}

} // namespace tavrin::app
