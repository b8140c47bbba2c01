#pragma once

#include "core/foundation/date.hpp"
#include "core/foundation/uuid.hpp"

#include <cstdint>
#include <filesystem>

namespace tavrin::testing {

// JSONTestSuite's parsing cases, vendored under tests/data.
inline const std::filesystem::path jsonTestSuite = TAVRIN_JSON_TEST_SUITE_DIR;

// An instant before the example snapshot's validUntil.
inline const Date now = *parseInternetDate("2025-03-01T08:15:00Z");
// The example's count habit: 5 of 8 glasses.
inline const UUID countHabit = *UUID::parse("3F2A9C1E-6B4D-4E8A-9F71-2C5D8E0B1A43");
// The example snapshot's day.
inline constexpr std::int64_t exampleDay = 20150;

} // namespace tavrin::testing
