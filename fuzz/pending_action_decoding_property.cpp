/*
 * Runs each input through a reused decoder, a fresh one and the failure-reporting reader, which
 * must agree, then requires a decoded press to come from valid JSON and to survive encoding.
 */
#include "fuzz/properties.hpp"

#include "core/model/pending_widget_action_coding.hpp"

#include <nlohmann/json.hpp>

namespace tavrin::fuzzing {

Violation checkPendingActionDecoding(std::string_view input)
{
    // The queue reads every file with one decoder, whose buffers keep what
    // earlier, possibly longer, files left in them.
    static PendingWidgetActionDecoder reusedDecoder;
    auto reused = reusedDecoder.decode(input);
    auto fresh = decodePendingWidgetAction(input);
    if (reused != fresh)
        return "a reused decoder and a fresh one disagree";
    auto full = reusedDecoder.decodeReportingFailure(input);
    if (fresh.has_value() != full.has_value() || (fresh && *fresh != *full))
        return "the quick path and the full reader disagree";
    // All readers refused the input, so nothing is left to compare.
    if (!fresh)
        return std::nullopt;
    if (!nlohmann::json::accept(input))
        return "a press was decoded from text that is not JSON";
    auto encoded = encodePendingWidgetAction(*fresh);
    if (!encoded)
        return "a decoded press cannot be encoded";
    // Encoding drops the fraction of a second, so the expected press is cut the same way; a time
    // ending in 5.7 s must come back as wholeSeconds gives it.
    auto expected = *fresh;
    expected.requestedAt = wholeSeconds(expected.requestedAt);
    if (decodePendingWidgetAction(*encoded) != expected)
        return "the encoded press does not decode to the same press cut to the second: " + *encoded;
    return std::nullopt;
}

} // namespace tavrin::fuzzing
