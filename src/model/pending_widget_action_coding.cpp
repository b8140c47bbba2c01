/*
 * Turns a pending widget action into JSON and back. Decoding copies the bytes into a padded
 * buffer, parses them and reads five required members; `decode` drops the reason for a failure,
 * which `decodeReportingFailure` returns. A decoder keeps its parser and buffer between calls, so
 * one instance suits a run of files but not two calls at the same time.
 */
#include "model/pending_widget_action_coding.hpp"

#include "model/json_reading.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

namespace tavrin {

struct PendingWidgetActionDecoder::Parser {
    simdjson::dom::parser parser;
    // The parser reads a little past the end of a document; a buffer kept
    // padded spares it an allocation and a copy for every file.
    std::vector<char> padded;

    // The view points into `padded`, so it holds until the next call. The buffer grows and is not
    // shrunk; bytes of a longer earlier document may follow the end, outside the returned size.
    std::string_view pad(std::string_view bytes)
    {
        if (padded.size() < bytes.size() + simdjson::SIMDJSON_PADDING)
            padded.resize(bytes.size() + simdjson::SIMDJSON_PADDING);
        std::copy(bytes.begin(), bytes.end(), padded.begin());
        return {padded.data(), bytes.size()};
    }
};

// The argument is ignored: "primary" is the one text written, and the one `pendingKindFromString`
// accepts, so both have to change together.
std::string_view toString(PendingWidgetAction::Kind)
{
    return "primary";
}

std::optional<PendingWidgetAction::Kind> pendingKindFromString(std::string_view text)
{
    if (text == "primary")
        return PendingWidgetAction::Kind::primary;
    return std::nullopt;
}

PendingWidgetActionDecoder::PendingWidgetActionDecoder()
    : m_parser(std::make_unique<Parser>())
{
}
PendingWidgetActionDecoder::~PendingWidgetActionDecoder() = default;

DecodeResult<PendingWidgetAction>
PendingWidgetActionDecoder::decodeReportingFailure(std::string_view bytes)
{
    JsonReader reader;
    auto root = reader.parsePadded(m_parser->parser, m_parser->pad(bytes));
    auto path = JsonPath::root();
    auto object = root ? reader.object(*root, path) : std::nullopt;
    if (object) {
        auto kind = [&](JsonReader::Element value, const JsonPath& at) {
            return reader.oneOf(value, at, &pendingKindFromString, "primary");
        };
        PendingWidgetAction action;
        // The chain stops at the first member that fails, and the partly filled action is dropped.
        if (reader.field(*object, path, "id", action.id, &JsonReader::uuid) &&
            reader.field(*object, path, "habitID", action.habitID, &JsonReader::uuid) &&
            reader.field(*object, path, "day", action.day, &JsonReader::integer) &&
            reader.field(*object, path, "kind", action.kind, kind) &&
            reader.field(*object, path, "requestedAt", action.requestedAt, &JsonReader::date))
            return action;
    }
    // Reached after a failed parse, a root that is no object or a bad member; the dereference
    // relies on the reader having recorded a failure in each case.
    return *reader.failure();
}

std::optional<PendingWidgetAction> PendingWidgetActionDecoder::decode(std::string_view bytes)
{
    auto result = decodeReportingFailure(bytes);
    if (auto* action = std::get_if<PendingWidgetAction>(&result))
        return *action;
    return std::nullopt;
}

// Builds a parser for this one call; a loop does better to keep a decoder.
std::optional<PendingWidgetAction> decodePendingWidgetAction(std::string_view bytes)
{
    return PendingWidgetActionDecoder{}.decode(bytes);
}

std::optional<std::string> encodePendingWidgetAction(const PendingWidgetAction& action)
{
    // The same reduced value is checked and formatted, so the range test covers exactly what is
    // written.
    auto requestedAt = wholeSeconds(action.requestedAt);
    if (!isWithinInternetDateYears(requestedAt))
        return std::nullopt;
    // Members in declaration order, as written; no reader relies on it.
    nlohmann::ordered_json json{{"id", action.id.uuidString()},
                                {"habitID", action.habitID.uuidString()},
                                {"day", action.day},
                                {"kind", toString(action.kind)},
                                {"requestedAt", formatInternetDate(requestedAt)}};
    return json.dump();
}

} // namespace tavrin
