/*
 * Finds the habit a command means and keeps habit names distinct. Names and ids are compared
 * through one folding of ASCII letters, so lookup and the check for a taken name agree on what
 * counts as the same.
 */
#include "app/commands/habit_lookup.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace tavrin::app {

namespace {

// Short enough to type, long enough not to match by chance.
constexpr std::size_t shortestIdPrefix = 4;

// Bytes of 0x80 and above pass unchanged, so UTF-8 sequences stay whole, but "É" and "é" remain
// different.
std::string folded(std::string_view text)
{
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return lower;
}

} // namespace

bool sameName(std::string_view left, std::string_view right)
{
    return folded(left) == folded(right);
}

Result<void, FieldError> checkNameUnused(std::span<const Habit> habits, const UUID& self,
                                         std::string_view name, std::string_view field)
{
    // Skipping the habit's own id lets it be renamed from "run" to "Run".
    for (const auto& other : habits)
        if (other.id != self && sameName(other.name, name))
            return tl::unexpected(
                FieldError{std::string(field),
                           fmt::format("a habit called \"{}\" exists already", other.name)});
    return {};
}

Step<Habit> findHabit(CommandContext& context, std::string_view reference)
{
    auto store = openStore(context);
    if (!store)
        return tl::unexpected(store.error());
    auto habits = store->get().habits(ArchivedHabits::included);
    if (!habits)
        return tl::unexpected(report(context, exitSystemFailure, habits.error().description));
    const std::string wanted = folded(reference);
    // These point into `habits`, which must stay unchanged until the match is copied out.
    std::vector<const Habit*> byName, byPrefix;
    for (const auto& habit : *habits) {
        const std::string id = folded(habit.id.uuidString());
        // A full id wins at once, even over another habit whose name is the same text.
        if (id == wanted)
            return habit;
        if (folded(habit.name) == wanted)
            byName.push_back(&habit);
        else if (wanted.size() >= shortestIdPrefix && id.starts_with(wanted))
            byPrefix.push_back(&habit);
    }
    // Prefix matches count only when no name matches, so a habit called "cafe" is found although
    // some id starts with those letters. Two habits of one name stay ambiguous whatever the ids
    // say.
    const auto& matches = byName.empty() ? byPrefix : byName;
    if (matches.size() == 1)
        return *matches.front();
    if (matches.empty())
        return tl::unexpected(
            report(context, exitFailure,
                   fmt::format("habit: no habit is called \"{}\" (see tavrin list)", reference)));
    return tl::unexpected(report(context, exitFailure,
                                 fmt::format("habit: \"{}\" names {} habits; give the id instead",
                                             reference, matches.size())));
}

} // namespace tavrin::app
