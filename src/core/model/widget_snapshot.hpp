#pragma once

#include "core/foundation/date.hpp"
#include "core/foundation/uuid.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

struct WidgetHabit {
    enum class Kind { check, count, duration, avoid };
    enum class State { done, open, skipped, slipped };

    UUID id;
    std::string name;
    std::string icon; // scheme-prefixed: "sf:drop.fill" or "emoji:…"
    std::int64_t colorIndex = 0;
    Kind kind = Kind::check;
    std::int64_t target = 0; // times for a count habit, minutes for a duration habit
    std::int64_t value = 0;  // progress on the snapshot's day, in the target's measure
    std::string unit;
    State state = State::open;
    std::int64_t streak = 0;
    bool usesTimer = false;             // a timed duration is left alone by a widget press
    std::vector<std::string> lastSeven; // history words: "done", "missed", "slipped", "none", …

    friend bool operator==(const WidgetHabit&, const WidgetHabit&) = default;
};

struct WidgetDay {
    std::int64_t day = 0;
    std::int64_t done = 0;
    std::int64_t due = 0;
    bool isToday = false;

    friend bool operator==(const WidgetDay&, const WidgetDay&) = default;
};

struct WidgetSnapshot {
    std::int64_t day = 0; // opaque day number chosen by the main application
    Date validUntil;      // at or after it the snapshot is stale
    std::int64_t done = 0;
    std::int64_t due = 0;
    std::vector<WidgetHabit> habits;
    std::vector<WidgetDay> week;
    std::vector<std::string> weekdayInitials;

    friend bool operator==(const WidgetSnapshot&, const WidgetSnapshot&) = default;
};

std::string_view toString(WidgetHabit::Kind kind);
std::string_view toString(WidgetHabit::State state);
std::optional<WidgetHabit::Kind> kindFromString(std::string_view text);
std::optional<WidgetHabit::State> stateFromString(std::string_view text);
// The names those accept, as a refusal lists them.
inline constexpr std::string_view kindChoices = "check, count, duration, avoid";
inline constexpr std::string_view stateChoices = "done, open, skipped, slipped";

} // namespace tavrin
