/*
 * Writes a temporary directory with one encoded snapshot and one JSON file per parked press, so
 * that figures time real reads from disk. The constructor does all the writing, the snapshot's
 * habits first because each press carries the id of one of them. Figures call withPresses(), which
 * keeps what it builds, and open the directory through path().
 */
#pragma once

// A shared container for the timeline figures: a current snapshot of 20
// habits (or as many as asked) of every kind and state, and `presses` parked
// presses on them for its day, written as the widget writes them. Removed at
// exit.

#include "core/model/pending_widget_action_coding.hpp"
#include "core/model/widget_snapshot_coding.hpp"
#include "core/storage/pending_action_queue.hpp"
#include "core/storage/snapshot_loader.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace tavrin::bench {

class ParkedContainer {
public:
    static constexpr std::int64_t today = 20'150;
    static constexpr std::size_t defaultHabitCount = 20;

    explicit ParkedContainer(int presses, std::size_t habitCount = defaultHabitCount)
    {
        // mkdtemp() replaces the X's in place, so it needs a writable string, and m_path is set
        // only afterwards.
        auto pattern = (std::filesystem::temp_directory_path() / "tavrin-figure-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
        std::filesystem::create_directory(queueDirectory());

        WidgetSnapshot snapshot;
        snapshot.day = today;
        snapshot.validUntil = distantFuture();
        snapshot.due = habitCount;
        // Seven days, oldest first, from 20144 to 20150, with only the last one flagged.
        for (std::int64_t day = 0; day < 7; ++day)
            snapshot.week.push_back({today - 6 + day, 3, std::int64_t(habitCount), day == 6});
        snapshot.weekdayInitials = {"M", "T", "W", "T", "F", "S", "S"};
        for (std::size_t index = 0; index < habitCount; ++index) {
            WidgetHabit habit;
            habit.id = UUID::random();
            habit.name = "Habit number " + std::to_string(index + 1);
            habit.icon = "sf:drop.fill";
            habit.colorIndex = std::int64_t(index % 8);
            // Kind changes with each habit and state with every fourth: index 6 gets kind 2 and
            // state 1. It takes 16 habits to cover every pair.
            habit.kind = WidgetHabit::Kind(index % 4);
            habit.state = WidgetHabit::State(index / 4 % 4);
            habit.target = 1 + std::int64_t(index % 9);
            habit.unit = "min";
            habit.lastSeven = {"done", "missed", "done", "none", "slipped", "done", "done"};
            snapshot.habits.push_back(habit);
        }
        std::ofstream(m_path / snapshotFileName) << encodeWidgetSnapshot(snapshot, 2);

        auto start = currentDate();
        for (int index = 0; index < presses; ++index) {
            // Presses go round the habits in turn, so habitCount must not be zero if there are
            // presses. Times repeat after 97: press 97 has the same time as press 0.
            PendingWidgetAction action{UUID::random(), snapshot.habits[index % habitCount].id,
                                       today, PendingWidgetAction::Kind::primary,
                                       start + std::chrono::seconds(index % 97)};
            std::ofstream(queueDirectory() / (action.id.uuidString() + ".json"))
                << *encodePendingWidgetAction(action);
        }
    }
    ~ParkedContainer() { std::filesystem::remove_all(m_path); }
    ParkedContainer(const ParkedContainer&) = delete;
    ParkedContainer& operator=(const ParkedContainer&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path queueDirectory() const { return m_path / pendingActionsDirectoryName; }

    // One container per number of presses and habits, shared by the figures.
    static const ParkedContainer& withPresses(int presses,
                                              std::size_t habitCount = defaultHabitCount)
    {
        static std::map<std::pair<int, std::size_t>, std::unique_ptr<ParkedContainer>> containers;
        // A new key starts as a null pointer, so the files are written on the first request only;
        // later callers share them.
        auto& container = containers[{presses, habitCount}];
        if (!container)
            container = std::make_unique<ParkedContainer>(presses, habitCount);
        return *container;
    }

private:
    std::filesystem::path m_path;
};

} // namespace tavrin::bench
