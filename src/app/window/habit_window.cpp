/*
 * Runs the main window: a heading with the day, the Add habit button, a status line and the list
 * of habits. Clicks in the list arrive in act, which passes them to HabitEditing and then calls
 * reload. Changes from outside come in two ways, through the queue watcher into applyPresses and
 * through the directory monitor and settle timer, and both end in reload too. reload compares what
 * it reads with m_shown and rebuilds the list only on a difference. Failures are shown in the
 * status line, and the window stays usable.
 */
#include "app/window/habit_window.hpp"

#include "app/window/accessible_names.hpp"
#include "app/window/habit_form.hpp"

#include <chrono>
#include <ctime>
#include <fmt/format.h>

namespace tavrin::app {

namespace {

constexpr int windowWidth = 680;
constexpr int windowHeight = 440;
constexpr int windowBorder = 12;
constexpr int sectionSpacing = 8;
// The store is written in a few steps (the database, its journal); one
// reload after they settle.
constexpr guint storeSettleMilliseconds = 100;
constexpr std::size_t longestHeading = 64;
constexpr int tmYearBase = 1900;

// The date a day number names, in the user's words for it; a day begins at
// the store's hour, so before it the heading still names yesterday.
std::string dayHeading(std::int64_t day)
{
    // The number counts days from 1 January 1970: 19723 is Monday, 1 January 2024, which gives
    // tm_year 124, tm_mon 0, tm_mday 1 and tm_wday 1.
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
    std::tm calendar{};
    calendar.tm_year = static_cast<int>(date.year()) - tmYearBase;
    calendar.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    calendar.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    // strftime does not work out the weekday from the date, and %A reads this field. Both sides
    // count from Sunday as 0.
    calendar.tm_wday = static_cast<int>(
        std::chrono::weekday{std::chrono::sys_days{std::chrono::days{day}}}.c_encoding());
    char text[longestHeading] = {};
    std::strftime(text, sizeof text, "%A, %x", &calendar);
    // The heading is set as markup, so a character such as & in the locale's date has to be
    // escaped. The result is a new string that must be freed with g_free.
    char* escaped = g_markup_escape_text(text, -1);
    std::string heading = fmt::format("<b>Today</b>  {}", escaped);
    g_free(escaped);
    return heading;
}

} // namespace

// Members are built in the order the class declares them, so m_editing is ready when m_queue asks
// it for the file manager. The parameter has been moved from by then and must not be used.
HabitWindow::HabitWindow(GtkApplication* application, HabitEditing editing,
                         const std::filesystem::path& storeDirectory)
    : m_editing(std::move(editing))
    , m_window(gtk_application_window_new(application))
    , m_status(gtk_label_new(""))
    , m_heading(gtk_label_new(""))
    , m_list([this](const Habit& habit, RowAction action) { act(habit, action); })
    , m_queue(m_editing.fileManager(), [this] { applyPresses(); })
    , m_storeSettle(storeSettleMilliseconds, [this] { reload(); })
{
    gtk_window_set_title(GTK_WINDOW(m_window), "Tavrin");
    gtk_window_set_default_size(GTK_WINDOW(m_window), windowWidth, windowHeight);
    gtk_window_set_icon_name(GTK_WINDOW(m_window),
                             g_application_get_application_id(G_APPLICATION(application)));

    GtkWidget* layout = gtk_box_new(GTK_ORIENTATION_VERTICAL, sectionSpacing);
    gtk_container_set_border_width(GTK_CONTAINER(layout), windowBorder);
    GtkWidget* top = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, sectionSpacing);
    gtk_label_set_xalign(GTK_LABEL(m_heading), 0.0F);
    gtk_box_pack_start(GTK_BOX(top), m_heading, TRUE, TRUE, 0);
    GtkWidget* add = gtk_button_new_with_mnemonic("_Add habit…");
    gtk_widget_set_tooltip_text(add, "Add a habit (Alt+A, Ctrl+N)");
    nameForScreenReaders(add, "Add habit");
    // The plus sign turns the lambda into a plain function pointer, which G_CALLBACK can cast; the
    // swapped connection passes the window as its first argument.
    g_signal_connect_swapped(add, "clicked",
                             G_CALLBACK(+[](HabitWindow* self) { self->addHabit(); }), this);
    gtk_box_pack_end(GTK_BOX(top), add, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(layout), top, FALSE, FALSE, 0);

    gtk_label_set_xalign(GTK_LABEL(m_status), 0.0F);
    gtk_label_set_line_wrap(GTK_LABEL(m_status), TRUE);
    // Selectable, so that a message can be copied.
    gtk_label_set_selectable(GTK_LABEL(m_status), TRUE);
    // Keeps gtk_widget_show_all from revealing an empty line; showStatus alone decides when it is
    // visible.
    gtk_widget_set_no_show_all(m_status, TRUE);
    gtk_box_pack_start(GTK_BOX(layout), m_status, FALSE, FALSE, 0);

    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    // No sideways scrolling: the labels in the rows shorten to fit.
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER,
                                   GTK_POLICY_AUTOMATIC);
    gtk_container_add(GTK_CONTAINER(scrolled), m_list.widget());
    gtk_box_pack_start(GTK_BOX(layout), scrolled, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(m_window), layout);

    g_signal_connect(m_window, "key-press-event", G_CALLBACK(keyPressed), this);
    // Watching starts before the first read, so a change that falls between the two still brings a
    // reload.
    watchStore(storeDirectory);
    reload();
    gtk_widget_show_all(m_window);
}

HabitWindow::~HabitWindow()
{
    // Null when watching could not start. The handler is disconnected first, because the monitor
    // may outlive our reference and would then call into a destroyed window.
    if (m_storeMonitor) {
        g_signal_handlers_disconnect_by_data(m_storeMonitor, this);
        g_object_unref(m_storeMonitor);
    }
}

void HabitWindow::bringForward()
{
    // Done before the window is raised, so that it comes up with the current rows.
    applyPresses();
    gtk_window_present(GTK_WINDOW(m_window));
}

void HabitWindow::applyPresses()
{
    showOutcome(m_editing.publish());
    // The sync may have made the container: watch it from now on.
    m_queue.rearm();
    // Runs after a failed publish too; the message stays, as reload touches the status only when
    // it fails itself.
    reload();
}

void HabitWindow::reload()
{
    // If the day cannot be read, the former heading stays and the rows are still tried.
    if (auto day = m_editing.today())
        gtk_label_set_markup(GTK_LABEL(m_heading), dayHeading(*day).c_str());
    auto rows = m_editing.rows();
    if (!rows) {
        // The list and m_shown both keep their last good state, so they still agree at the next
        // reload.
        showStatus(rows.error().message);
        return;
    }
    // m_shown is empty until the first show, and an empty optional equals no vector, so even a
    // list without habits is drawn once. Later this spares a rebuild when the store reports a
    // change this window made and has already shown.
    if (m_shown == *rows)
        return;
    m_list.show(*rows);
    // Moved only now, because show needed the rows intact.
    m_shown = std::move(*rows);
}

void HabitWindow::showOutcome(const Result<void, EditingFailure>& outcome)
{
    // Success passes an empty message, which clears and hides that of an earlier failure.
    showStatus(outcome ? "" : outcome.error().message);
}

void HabitWindow::showStatus(const std::string& message)
{
    gtk_label_set_text(GTK_LABEL(m_status), message.c_str());
    gtk_widget_set_visible(m_status, !message.empty());
}

// habit is the copy that HabitList::clicked holds, so it stays valid while reload replaces the row
// it came from.
void HabitWindow::act(const Habit& habit, RowAction action)
{
    switch (action) {
    case RowAction::press:
        showOutcome(m_editing.press(habit.id));
        break;
    case RowAction::edit:
        editHabit(habit);
        break;
    case RowAction::moveUp:
        showOutcome(m_editing.move(habit.id, MoveDirection::up));
        break;
    case RowAction::moveDown:
        showOutcome(m_editing.move(habit.id, MoveDirection::down));
        break;
    case RowAction::archive:
        showOutcome(m_editing.archive(habit.id));
        break;
    }
    reload();
}

void HabitWindow::addHabit()
{
    auto draft = m_editing.newDraft();
    // Without a draft to start from no form opens, and the reason goes to the status line.
    if (!draft) {
        showOutcome(tl::unexpected(draft.error()));
        return;
    }
    runHabitForm(GTK_WINDOW(m_window), "Add habit", *draft,
                 [this](const HabitDraft& filled) -> Result<void, EditingFailure> {
                     // add returns a value on success that the form has no use for, so only its
                     // error is passed on.
                     auto added = m_editing.add(filled);
                     if (!added)
                         return tl::unexpected(added.error());
                     return {};
                 });
    reload();
}

// The lambda may capture habit by reference because runHabitForm returns only after its last call
// to it. The reload is left to act.
void HabitWindow::editHabit(const Habit& habit)
{
    runHabitForm(GTK_WINDOW(m_window), fmt::format("Edit {}", habit.name),
                 HabitEditing::draftOf(habit),
                 [&](const HabitDraft& filled) { return m_editing.edit(habit.id, filled); });
}

void HabitWindow::watchStore(const std::filesystem::path& directory)
{
    GFile* file = g_file_new_for_path(directory.c_str());
    GError* error = nullptr;
    m_storeMonitor = g_file_monitor_directory(file, G_FILE_MONITOR_NONE, nullptr, &error);
    // The monitor no longer needs the file object, so it is released ahead of the check, on
    // success and failure alike.
    g_object_unref(file);
    if (!m_storeMonitor) {
        // The window still works; it shows others' changes at its next open.
        showStatus(fmt::format("{}: changes from elsewhere show only at the next open: {}",
                               directory.string(), error->message));
        g_error_free(error);
        return;
    }
    g_signal_connect(m_storeMonitor, "changed", G_CALLBACK(storeChanged), this);
}

void HabitWindow::storeChanged(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent, gpointer data)
{
    // Does not reload at once: one write raises several events, and the timer's callback does the
    // reading.
    static_cast<HabitWindow*>(data)->m_storeSettle.poke();
}

gboolean HabitWindow::keyPressed(GtkWidget*, GdkEventKey* event, gpointer data)
{
    auto* self = static_cast<HabitWindow*>(data);
    // FALSE passes the key on, so Tab, arrows and Alt mnemonics reach GTK's own handling.
    if (!(event->state & GDK_CONTROL_MASK))
        return FALSE;
    // With Shift or Caps Lock the key arrives as N; lowering it lets one case serve both.
    switch (gdk_keyval_to_lower(event->keyval)) {
    case GDK_KEY_n:
        self->addHabit();
        return TRUE;
    case GDK_KEY_w:
    case GDK_KEY_q:
        gtk_window_close(GTK_WINDOW(self->m_window));
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace tavrin::app
