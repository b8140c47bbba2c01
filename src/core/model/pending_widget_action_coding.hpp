#pragma once

#include "core/foundation/result.hpp"
#include "core/model/decoding_failure.hpp"
#include "core/model/pending_widget_action.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

std::string_view toString(PendingWidgetAction::Kind kind);
std::optional<PendingWidgetAction::Kind> pendingKindFromString(std::string_view text);

// Decodes parked-press files strictly: the whole file valid JSON, the five
// members present, non-null and of the right types, UUIDs in either case,
// "kind" exactly "primary", dates with or without a fraction of a second and
// with "Z" or a numeric offset; other members are ignored. One decoder reads
// many files, reusing its buffers.
class PendingWidgetActionDecoder {
public:
    PendingWidgetActionDecoder();
    ~PendingWidgetActionDecoder();
    PendingWidgetActionDecoder(const PendingWidgetActionDecoder&) = delete;
    PendingWidgetActionDecoder& operator=(const PendingWidgetActionDecoder&) = delete;

    DecodeResult<PendingWidgetAction> decodeReportingFailure(std::string_view bytes);
    std::optional<PendingWidgetAction> decode(std::string_view bytes);

private:
    struct Parser;
    std::unique_ptr<Parser> m_parser;
};

std::optional<PendingWidgetAction> decodePendingWidgetAction(std::string_view bytes);

// Compact JSON with upper-case UUIDs and `requestedAt` in UTC to the whole
// second ("2025-03-01T08:15:00Z"). Fails with EINVAL when `requestedAt` lies
// outside the years 0000 to 9999, which the date form cannot name.
Result<std::string> encodePendingWidgetAction(const PendingWidgetAction& action);

} // namespace tavrin
