#pragma once

#include "core/model/decoding_failure.hpp"
#include "core/model/widget_snapshot.hpp"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

// Decodes the snapshot file strictly: every key at every level, no nulls, the
// right JSON types, whole numbers, UUIDs, internet date-times and the exact
// kind and state strings; unknown keys are ignored. The failure names the
// first offending place.
DecodeResult<WidgetSnapshot> decodeWidgetSnapshotReportingFailure(std::string_view bytes);
std::optional<WidgetSnapshot> decodeWidgetSnapshot(std::string_view bytes);

// Every key of every record, enumerations as their strings, dates in UTC.
nlohmann::json toJson(const WidgetSnapshot& snapshot);
nlohmann::json toJson(const WidgetHabit& habit);
nlohmann::json toJson(const WidgetDay& day);

// The file form; `indent` below zero writes it compact.
std::string encodeWidgetSnapshot(const WidgetSnapshot& snapshot, int indent = -1);

} // namespace tavrin
