/*
 * Maps habit kinds and states to their strings in the file and back. Each enum has one table that
 * serves both directions, so writing and reading cannot drift apart. A new case needs a row here
 * and a mention in the header's list of choices, which is separate text.
 */
#include "core/model/widget_snapshot.hpp"

#include <array>
#include <utility>

namespace tavrin {

namespace {

// The file's strings for each case; matching is exact and case-sensitive.
constexpr std::array kindNames{std::pair{WidgetHabit::Kind::check, std::string_view{"check"}},
                               std::pair{WidgetHabit::Kind::count, std::string_view{"count"}},
                               std::pair{WidgetHabit::Kind::duration, std::string_view{"duration"}},
                               std::pair{WidgetHabit::Kind::avoid, std::string_view{"avoid"}}};
constexpr std::array stateNames{
    std::pair{WidgetHabit::State::done, std::string_view{"done"}},
    std::pair{WidgetHabit::State::open, std::string_view{"open"}},
    std::pair{WidgetHabit::State::skipped, std::string_view{"skipped"}},
    std::pair{WidgetHabit::State::slipped, std::string_view{"slipped"}}};

// A value without a row gives an empty view, not an error.
template <typename Table, typename Case> std::string_view nameOf(const Table& table, Case value)
{
    for (auto& [c, name] : table)
        if (c == value)
            return name;
    return {};
}

// Unknown text gives none, so "Done" does not match "done". The return type is taken from the
// table's pairs, which lets one template serve both enums.
template <typename Table>
auto caseOf(const Table& table, std::string_view text)
    -> std::optional<typename Table::value_type::first_type>
{
    for (auto& [c, name] : table)
        if (name == text)
            return c;
    return std::nullopt;
}

} // namespace

std::string_view toString(WidgetHabit::Kind kind)
{
    return nameOf(kindNames, kind);
}
std::string_view toString(WidgetHabit::State state)
{
    return nameOf(stateNames, state);
}
// The signature is the one JsonReader::oneOf expects of its fromString argument, so this can be
// passed there directly.
std::optional<WidgetHabit::Kind> kindFromString(std::string_view text)
{
    return caseOf(kindNames, text);
}
std::optional<WidgetHabit::State> stateFromString(std::string_view text)
{
    return caseOf(stateNames, text);
}

} // namespace tavrin
