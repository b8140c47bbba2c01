#pragma once

#include "app/window/habit_editing.hpp"
#include "app/window/habit_list.hpp"
#include "app/window/queue_watcher.hpp"
#include "app/window/settle_timer.hpp"

#include <filesystem>
#include <gtk/gtk.h>
#include <memory>
#include <vector>

namespace tavrin::app {

// The application's one window: today's habits with their buttons, Add habit,
// and a line for what went wrong. It follows the store, so a change made on
// the command line or by the service shows here too.
class HabitWindow {
public:
    HabitWindow(GtkApplication* application, HabitEditing editing,
                const std::filesystem::path& storeDirectory);
    ~HabitWindow();
    HabitWindow(const HabitWindow&) = delete;
    HabitWindow& operator=(const HabitWindow&) = delete;

    // Applies the parked presses, publishes a fresh day and shows the window
    // above the others: what a click on the widget asks for.
    void bringForward();

private:
    void reload();
    void applyPresses();
    void act(const Habit& habit, RowAction action);
    void addHabit();
    void editHabit(const Habit& habit);
    void showOutcome(const Result<void, EditingFailure>& outcome);
    void showStatus(const std::string& message);
    void watchStore(const std::filesystem::path& directory);

    static void storeChanged(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent, gpointer data);
    static gboolean keyPressed(GtkWidget*, GdkEventKey* event, gpointer data);

    HabitEditing m_editing;
    GtkWidget* m_window;
    GtkWidget* m_status;
    GtkWidget* m_heading;
    HabitList m_list;
    QueueWatcher m_queue;
    GFileMonitor* m_storeMonitor = nullptr;
    SettleTimer m_storeSettle;
    std::optional<std::vector<HabitRow>> m_shown;
};

} // namespace tavrin::app
