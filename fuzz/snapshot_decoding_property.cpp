/*
 * Checks one fuzz input against the snapshot decoder: a rejection must carry a path starting with
 * "$" and a reason, and a decoded snapshot must survive being encoded and decoded again. A
 * returned text describes the broken property; nullopt means the input passed.
 */
#include "fuzz/properties.hpp"

#include "core/model/widget_snapshot_coding.hpp"

#include <nlohmann/json.hpp>

namespace tavrin::fuzzing {

Violation checkSnapshotDecoding(std::string_view input)
{
    auto result = decodeWidgetSnapshotReportingFailure(input);
    if (!result) {
        const DecodingFailure& failure = result.error();
        if (!failure.path.starts_with("$") || failure.reason.empty())
            return "a failure without a place or a reason: " + describe(failure);
        if (decodeWidgetSnapshot(input))
            return "the two decoding calls disagree";
        return std::nullopt;
    }
    const WidgetSnapshot& snapshot = *result;
    // A second, independent JSON reader must agree that this is JSON at all.
    if (!nlohmann::json::accept(input))
        return "a snapshot was decoded from text that is not JSON";
    auto encoded = encodeWidgetSnapshot(snapshot);
    auto again = decodeWidgetSnapshotReportingFailure(encoded);
    if (!again)
        return "the encoded snapshot does not decode: " + describe(again.error()) + "\n" + encoded;
    // Compares values and not text, since the input may space or order the same JSON differently.
    if (*again != snapshot)
        return "the encoded snapshot decodes to another one:\n" + encoded;
    return std::nullopt;
}

} // namespace tavrin::fuzzing
