/*
 * Turns parsed JSON elements into typed values, and records the first failure with the path where
 * it arose. A decoder calls parse or parsePadded first, then walks down with object and array and
 * reads leaves through the typed readers, passing a JsonPath for each place. The readers share
 * m_failure, which fail sets once and nothing here clears, so one reader serves one document.
 * Elements and string views point into the parser's memory, so they last only until that parser
 * parses again or is destroyed.
 */
#include "core/model/json_reading.hpp"

#include "core/model/wide_integers.hpp"

#include <cmath>
#include <fmt/format.h>

namespace tavrin {

namespace {

using simdjson::dom::element_type;

// The parser's three number types share one name, since the difference between them is about
// storage and means nothing to whoever reads the message.
std::string_view typeName(element_type type)
{
    switch (type) {
    case element_type::ARRAY:
        return "an array";
    case element_type::OBJECT:
        return "an object";
    case element_type::INT64:
    case element_type::UINT64:
    case element_type::DOUBLE:
        return "a number";
    case element_type::STRING:
        return "a string";
    case element_type::BOOL:
        return "a boolean";
    case element_type::NULL_VALUE:
        return "null";
    }
    return "a value";
}

// Decides whether a key can follow a dot in a path. An empty key, or one such as "7days" or "a b",
// cannot and is written in brackets instead.
bool isIdentifier(std::string_view key)
{
    if (key.empty() || (key[0] >= '0' && key[0] <= '9'))
        return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_'))
            return false;
    return true;
}

// Supplies the words inside "not JSON (...)". Codes without a case of their own fall back to the
// library's message, so the reason is not left blank. A number such as 1e999 ends here as well,
// because widening integers does not help it.
std::string notJsonReason(simdjson::error_code error)
{
    switch (error) {
    case simdjson::EMPTY:
        return "no JSON value";
    case simdjson::UTF8_ERROR:
        return "invalid UTF-8";
    case simdjson::TAPE_ERROR:
        return "improper structure or text after the value";
    case simdjson::DEPTH_ERROR:
        return "nested too deeply";
    case simdjson::NUMBER_ERROR:
        return "a malformed number, or one too large to read";
    case simdjson::STRING_ERROR:
    case simdjson::UNESCAPED_CHARS:
    case simdjson::UNCLOSED_STRING:
        return "a malformed string";
    case simdjson::T_ATOM_ERROR:
    case simdjson::F_ATOM_ERROR:
    case simdjson::N_ATOM_ERROR:
        return "an unknown literal";
    default:
        return simdjson::error_message(error);
    }
}

// 2^63, exactly representable; every whole double below it and at or above
// its negation converts to a signed 64-bit integer without loss.
constexpr double twoToThe63 = 9223372036854775808.0;

} // namespace

std::string describe(const DecodingFailure& failure)
{
    return failure.path + ": " + failure.reason;
}

// Recurses to the root and appends one step per level on the way back: member "habits", element 2,
// member "lastSeven" gives "$.habits[2].lastSeven", while a key "a b" gives $["a b"]. Parents are
// held by pointer and keys as views, so both must still be alive when this is called.
std::string JsonPath::text() const
{
    if (!m_parent)
        return "$";
    std::string prefix = m_parent->text();
    if (m_isIndex)
        return prefix + "[" + std::to_string(m_index) + "]";
    if (isIdentifier(m_key))
        return prefix + "." + std::string(m_key);
    return prefix + "[" + quoted(m_key) + "]";
}

// The upper bound is the first instant of year 10000 and is excluded, so a fraction within the
// last second of 9999 still counts as inside.
bool isWithinInternetDateYears(Date date)
{
    using namespace std::chrono;
    return date >= sys_days{year{0} / January / 1} && date < sys_days{year{10000} / January / 1};
}

std::string quoted(std::string_view text)
{
    std::string result = "\"";
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            result += {'\\', c};
        else if (byte < 0x20)
            result += fmt::format("\\u{:04x}", byte);
        else
            result += c;
    }
    return result + "\"";
}

// Later failures are dropped, so the report names the first place that went wrong. The path
// becomes text only here, sparing successful reads that cost. The result is false so that a bool
// reader can return the call directly.
bool JsonReader::fail(const JsonPath& path, std::string reason)
{
    if (!m_failure)
        m_failure = DecodingFailure{path.text(), std::move(reason)};
    return false;
}

std::optional<JsonReader::Element> JsonReader::parseWithWideIntegers(simdjson::dom::parser& parser,
                                                                     std::string_view bytes,
                                                                     simdjson::error_code error)
{
    // Numbers the parser cannot hold are read again as decimals, so that an
    // integer field names itself as out of range and an ignored one is ignored.
    if (error == simdjson::NUMBER_ERROR) {
        if (const auto widened = withWideIntegersAsDecimals(bytes)) {
            Element root;
            // The second attempt's error replaces the first, so the message describes what remains
            // wrong once the integers are widened. The widened text may go away on return, because
            // the DOM keeps its own copy of strings in the parser.
            error = parser.parse(*widened).get(root);
            if (error == simdjson::SUCCESS)
                return root;
        }
    }
    fail(JsonPath::root(), "not JSON (" + notJsonReason(error) + ")");
    return std::nullopt;
}

std::optional<JsonReader::Element> JsonReader::parse(simdjson::dom::parser& parser,
                                                     std::string_view bytes)
{
    Element root;
    // The DOM parser validates the whole document, the values of ignored keys
    // included, and rejects anything but white space after it.
    auto error = parser.parse(bytes.data(), bytes.size()).get(root);
    if (error == simdjson::SUCCESS)
        return root;
    return parseWithWideIntegers(parser, bytes, error);
}

std::optional<JsonReader::Element> JsonReader::parsePadded(simdjson::dom::parser& parser,
                                                           std::string_view bytes)
{
    Element root;
    // The false tells the parser not to copy the bytes into a padded buffer, so the caller must
    // really provide the padding.
    auto error = parser.parse(bytes.data(), bytes.size(), false).get(root);
    if (error == simdjson::SUCCESS)
        return root;
    return parseWithWideIntegers(parser, bytes, error);
}

std::optional<JsonReader::Object> JsonReader::object(Element element, const JsonPath& path)
{
    Object result;
    if (element.get(result) != simdjson::SUCCESS) {
        fail(path, fmt::format("expected an object, found {}", typeName(element.type())));
        return std::nullopt;
    }
    return result;
}

std::optional<JsonReader::Array> JsonReader::array(Element element, const JsonPath& path)
{
    Array result;
    if (element.get(result) != simdjson::SUCCESS) {
        fail(path, fmt::format("expected an array, found {}", typeName(element.type())));
        return std::nullopt;
    }
    return result;
}

// Accepts a number by value, not by spelling: 1e2 arrives as the double 100.0 and yields 100,
// while 2.5 is refused.
std::optional<std::int64_t> JsonReader::integer(Element element, const JsonPath& path)
{
    switch (element.type()) {
    case element_type::INT64:
        return element.get_int64().value_unsafe();
    case element_type::UINT64:
        // The parser uses this type only above the signed range.
        fail(path, fmt::format("{} is outside the signed 64-bit range",
                               element.get_uint64().value_unsafe()));
        return std::nullopt;
    case element_type::DOUBLE: {
        double value = element.get_double().value_unsafe();
        if (std::trunc(value) != value) {
            fail(path, fmt::format("{} is not a whole number", value));
            return std::nullopt;
        }
        // A double cannot tell -2^63 from the integers just beyond it, which
        // reach here as doubles, so the range is open at both ends.
        if (value <= -twoToThe63 || value >= twoToThe63) {
            fail(path, fmt::format("{} is outside the signed 64-bit range", value));
            return std::nullopt;
        }
        // The cast is defined only because the range was checked above. The price of the open
        // lower end is that -9223372036854775808 is accepted when written as an integer, which
        // takes the INT64 case, but refused when written with ".0".
        return static_cast<std::int64_t>(value);
    }
    default:
        fail(path, fmt::format("expected a whole number, found {}", typeName(element.type())));
        return std::nullopt;
    }
}

// The view points into the parser's string storage; use text for a value that must outlive it.
std::optional<std::string_view> JsonReader::string(Element element, const JsonPath& path)
{
    std::string_view result;
    if (element.get(result) != simdjson::SUCCESS) {
        fail(path, fmt::format("expected a string, found {}", typeName(element.type())));
        return std::nullopt;
    }
    return result;
}

std::optional<std::string> JsonReader::text(Element element, const JsonPath& path)
{
    if (auto value = string(element, path))
        return std::string(*value);
    return std::nullopt;
}

// Nothing is coerced: 0, 1 and "true" are all refused.
std::optional<bool> JsonReader::boolean(Element element, const JsonPath& path)
{
    bool result;
    if (element.get(result) != simdjson::SUCCESS) {
        fail(path, fmt::format("expected true or false, found {}", typeName(element.type())));
        return std::nullopt;
    }
    return result;
}

std::optional<UUID> JsonReader::uuid(Element element, const JsonPath& path)
{
    auto value = string(element, path);
    // string has already recorded the failure, so there is nothing to add here.
    if (!value)
        return std::nullopt;
    if (auto result = UUID::parse(*value))
        return result;
    fail(path, quoted(*value) + " is not a UUID");
    return std::nullopt;
}

std::optional<Date> JsonReader::date(Element element, const JsonPath& path)
{
    auto value = string(element, path);
    if (!value)
        return std::nullopt;
    auto result = parseInternetDate(*value);
    // An offset can carry a date out of range although its written year looks fine:
    // 0000-01-01T00:00:00+01:00 is an hour before year 0. Both refusals share one message.
    if (result && isWithinInternetDateYears(*result))
        return result;
    fail(path, quoted(*value) + " is not an internet date-time such as 2025-03-01T08:15:00Z");
    return std::nullopt;
}

} // namespace tavrin
