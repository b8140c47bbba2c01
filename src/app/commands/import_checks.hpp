#pragma once

#include "app/store/store_export.hpp"

#include <span>
#include <string>

namespace tavrin::app {

// The rules the command line holds a habit to, applied to an import: each
// field as `tavrin add` and `tavrin edit` take it, no two habits with one id
// or one name (in any case), days and values a store can hold, and no name
// taken by another of `held`'s habits. The refusal names the place in the
// document: `$.habits[2].target: a check habit's target is 1`.
[[nodiscard]] Result<void, std::string> checkImport(const StoreExport& document,
                                                    std::span<const Habit> held);

} // namespace tavrin::app
