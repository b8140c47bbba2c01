#include "core/model/pending_widget_action_coding.hpp"

#include "core/model/json_reading.hpp"

#include <algorithm>
#include <cerrno>
#include <nlohmann/json.hpp>
#include <vector>

namespace tavrin {

struct PendingWidgetActionDecoder::Parser {
    simdjson::ondemand::parser onDemand;
    simdjson::dom::parser dom;
    // Both parsers read a little past the end of a document; a buffer kept
    // padded spares them an allocation and a copy for every file.
    std::vector<char> padded;

    std::string_view pad(std::string_view bytes)
    {
        if (padded.size() < bytes.size() + simdjson::SIMDJSON_PADDING)
            padded.resize(bytes.size() + simdjson::SIMDJSON_PADDING);
        std::copy(bytes.begin(), bytes.end(), padded.begin());
        return {padded.data(), bytes.size()};
    }

    std::optional<PendingWidgetAction> decodeWrittenForm(std::string_view paddedBytes);
};

namespace {

enum Member : unsigned {
    idMember = 1,
    habitIDMember = 2,
    dayMember = 4,
    kindMember = 8,
    requestedAtMember = 16,
    everyMember = 31
};

std::optional<Member> memberNamed(std::string_view key)
{
    if (key == "id")
        return idMember;
    if (key == "habitID")
        return habitIDMember;
    if (key == "day")
        return dayMember;
    if (key == "kind")
        return kindMember;
    if (key == "requestedAt")
        return requestedAtMember;
    return std::nullopt;
}

} // namespace

// The form the widget writes, read with the On-Demand parser, which builds no
// tree: exactly the five members once each, integers as integers, and nothing
// after the object. Every file the widget wrote takes this path; anything else
// answers none and is left to the full reader, so the two never disagree on a
// record. Nothing is skipped unread here: every key and value is read and held
// to its exact form, so a file accepted is valid JSON, as the full reader
// requires.
std::optional<PendingWidgetAction>
PendingWidgetActionDecoder::Parser::decodeWrittenForm(std::string_view paddedBytes)
{
    using namespace simdjson;
    ondemand::document document;
    ondemand::object object;
    if (onDemand.iterate(paddedBytes.data(), paddedBytes.size(), padded.size()).get(document) ||
        document.get_object().get(object))
        return std::nullopt;
    PendingWidgetAction action;
    unsigned seen = 0;
    for (auto field : object) {
        std::string_view key, text;
        if (field.unescaped_key().get(key))
            return std::nullopt;
        auto member = memberNamed(key);
        if (!member || (seen & *member))
            return std::nullopt;
        seen |= *member;
        ondemand::value value;
        if (field.value().get(value))
            return std::nullopt;
        if (*member == dayMember) {
            if (value.get_int64().get(action.day))
                return std::nullopt;
            continue;
        }
        if (value.get_string().get(text))
            return std::nullopt;
        std::optional<UUID> uuid;
        std::optional<Date> date;
        switch (*member) {
        case idMember:
        case habitIDMember:
            if (!(uuid = UUID::parse(text)))
                return std::nullopt;
            (*member == idMember ? action.id : action.habitID) = *uuid;
            break;
        case kindMember:
            if (!pendingKindFromString(text))
                return std::nullopt;
            break;
        default:
            date = parseInternetDate(text);
            if (!date || !isWithinInternetDateYears(*date))
                return std::nullopt;
            action.requestedAt = *date;
        }
    }
    const char* rest = nullptr;
    if (seen != everyMember || document.current_location().get(rest) != OUT_OF_BOUNDS)
        return std::nullopt;
    return action;
}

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
    auto root = reader.parsePadded(m_parser->dom, m_parser->pad(bytes));
    auto path = JsonPath::root();
    auto object = root ? reader.object(*root, path) : std::nullopt;
    if (object) {
        auto kind = [&](JsonReader::Element value, const JsonPath& at) {
            return reader.oneOf(value, at, &pendingKindFromString, "primary");
        };
        PendingWidgetAction action;
        if (reader.field(*object, path, "id", action.id, &JsonReader::uuid) &&
            reader.field(*object, path, "habitID", action.habitID, &JsonReader::uuid) &&
            reader.field(*object, path, "day", action.day, &JsonReader::integer) &&
            reader.field(*object, path, "kind", action.kind, kind) &&
            reader.field(*object, path, "requestedAt", action.requestedAt, &JsonReader::date))
            return action;
    }
    return failed(*reader.failure());
}

std::optional<PendingWidgetAction> PendingWidgetActionDecoder::decode(std::string_view bytes)
{
    if (auto action = m_parser->decodeWrittenForm(m_parser->pad(bytes)))
        return action;
    auto result = decodeReportingFailure(bytes);
    if (!result)
        return std::nullopt;
    return *result;
}

std::optional<PendingWidgetAction> decodePendingWidgetAction(std::string_view bytes)
{
    return PendingWidgetActionDecoder{}.decode(bytes);
}

Result<std::string> encodePendingWidgetAction(const PendingWidgetAction& action)
{
    auto requestedAt = wholeSeconds(action.requestedAt);
    if (!isWithinInternetDateYears(requestedAt))
        return failed(
            PlatformError{EINVAL, "The press's time lies outside the years 0000 to 9999"});
    // Members in declaration order, as written; no reader relies on it.
    nlohmann::ordered_json json{{"id", action.id.uuidString()},
                                {"habitID", action.habitID.uuidString()},
                                {"day", action.day},
                                {"kind", toString(action.kind)},
                                {"requestedAt", formatInternetDate(requestedAt)}};
    return json.dump();
}

} // namespace tavrin
