#pragma once

#include "app/window/habit_editing.hpp"

#include <functional>
#include <gtk/gtk.h>
#include <string>
#include <vector>

namespace tavrin::app {

// What a row's buttons ask for.
enum class RowAction { press, edit, moveUp, moveDown, archive };

// The list of habits: per row the icon, the name, today's progress and the
// buttons, each named for screen readers by its habit. Rebuilt whole on a
// change; the keyboard focus stays on the same button of the same habit.
class HabitList {
public:
    using ActionHandler = std::function<void(const Habit& habit, RowAction action)>;

    explicit HabitList(ActionHandler onAction);
    HabitList(const HabitList&) = delete;
    HabitList& operator=(const HabitList&) = delete;

    GtkWidget* widget() const { return m_box; }
    void show(const std::vector<HabitRow>& rows);
    // Puts the focus on the first button of the list, for the keyboard.
    void focusFirst();

private:
    struct Focus {
        UUID habit;
        RowAction action;
    };
    struct ButtonBinding {
        HabitList* list;
        Habit habit;
        RowAction action;
    };

    GtkWidget* rowWidget(const HabitRow& row);
    GtkWidget* actionButton(const Habit& habit, RowAction action, const std::string& label,
                            const std::string& accessibleName);
    static void clicked(GtkButton* button, gpointer data);

    ActionHandler m_onAction;
    GtkWidget* m_box;
    std::vector<std::unique_ptr<ButtonBinding>> m_bindings;
    std::vector<std::pair<Focus, GtkWidget*>> m_buttons;
    std::optional<Focus> m_lastFocus;
};

} // namespace tavrin::app
