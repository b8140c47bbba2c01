#pragma once

// The strict reading rules shared by the decoders of the file formats. Only
// their sources include this header, so the JSON reader stays on its side.

#include "core/foundation/date.hpp"
#include "core/foundation/uuid.hpp"
#include "core/model/decoding_failure.hpp"

#include <cstdint>
#include <optional>
#include <simdjson.h>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tavrin {

// A place in a document, kept on the stack while the decoder descends and
// turned into text only when something fails there.
class JsonPath {
public:
    static JsonPath root() { return JsonPath{nullptr, {}, 0, false}; }
    JsonPath member(std::string_view key) const { return JsonPath{this, key, 0, false}; }
    JsonPath element(std::size_t index) const { return JsonPath{this, {}, index, true}; }

    std::string text() const;

private:
    JsonPath(const JsonPath* parent, std::string_view key, std::size_t index, bool isIndex)
        : m_parent(parent)
        , m_key(key)
        , m_index(index)
        , m_isIndex(isIndex)
    {
    }

    const JsonPath* m_parent;
    std::string_view m_key;
    std::size_t m_index;
    bool m_isIndex;
};

// Whether the instant lies within the years 0000 to 9999 that the internet
// date-time form can name.
bool isWithinInternetDateYears(Date date);

// JSON text for a string, for messages that quote what was found.
std::string quoted(std::string_view text);

// Reads values by the file formats' rules and keeps the first failure. Every
// reader answers none once it has failed.
class JsonReader {
public:
    using Element = simdjson::dom::element;
    using Object = simdjson::dom::object;
    using Array = simdjson::dom::array;

    // Parses a whole document: valid JSON with nothing but white space after it.
    std::optional<Element> parse(simdjson::dom::parser& parser, std::string_view bytes);
    // The same for bytes followed by simdjson::SIMDJSON_PADDING readable bytes,
    // which spares the parser a copy.
    std::optional<Element> parsePadded(simdjson::dom::parser& parser, std::string_view bytes);

    std::optional<Object> object(Element element, const JsonPath& path);
    std::optional<Array> array(Element element, const JsonPath& path);
    // A number that is a whole number within the signed 64-bit range: 5, -3,
    // 5.0 and 1e2 are; 2.5 and 9223372036854775808 are not.
    std::optional<std::int64_t> integer(Element element, const JsonPath& path);
    std::optional<std::string_view> string(Element element, const JsonPath& path);
    std::optional<std::string> text(Element element, const JsonPath& path);
    std::optional<bool> boolean(Element element, const JsonPath& path);
    std::optional<UUID> uuid(Element element, const JsonPath& path);
    std::optional<Date> date(Element element, const JsonPath& path);

    // A string that must be one of the named cases.
    template <typename Case>
    std::optional<Case> oneOf(Element element, const JsonPath& path,
                              std::optional<Case> (*fromString)(std::string_view),
                              std::string_view choices);

    // Reads the required member `key` of `object` (at `parent`) into `out`.
    template <typename Value, typename Read>
    bool field(Object object, const JsonPath& parent, std::string_view key, Value& out, Read read);

    // Reads every element of an array with `readElement`.
    template <typename Value, typename Read>
    std::optional<std::vector<Value>> list(Element element, const JsonPath& path, Read readElement);

    bool fail(const JsonPath& path, std::string reason);
    const std::optional<DecodingFailure>& failure() const { return m_failure; }

private:
    std::optional<Element> parseWithWideIntegers(simdjson::dom::parser& parser,
                                                 std::string_view bytes,
                                                 simdjson::error_code error);

    std::optional<DecodingFailure> m_failure;
};

template <typename Case>
std::optional<Case> JsonReader::oneOf(Element element, const JsonPath& path,
                                      std::optional<Case> (*fromString)(std::string_view),
                                      std::string_view choices)
{
    auto value = string(element, path);
    if (!value)
        return std::nullopt;
    if (auto result = fromString(*value))
        return result;
    fail(path, quoted(*value) + " is not one of " + std::string(choices));
    return std::nullopt;
}

template <typename Value, typename Read>
bool JsonReader::field(Object object, const JsonPath& parent, std::string_view key, Value& out,
                       Read read)
{
    JsonPath path = parent.member(key);
    Element element;
    if (object.at_key(key).get(element) != simdjson::SUCCESS)
        return fail(path, "missing key");
    std::optional<Value> value;
    if constexpr (std::is_member_function_pointer_v<Read>)
        value = (this->*read)(element, path);
    else
        value = read(element, path);
    if (!value)
        return false;
    out = std::move(*value);
    return true;
}

template <typename Value, typename Read>
std::optional<std::vector<Value>> JsonReader::list(Element element, const JsonPath& path,
                                                   Read readElement)
{
    auto elements = array(element, path);
    if (!elements)
        return std::nullopt;
    std::vector<Value> values;
    values.reserve(elements->size());
    std::size_t index = 0;
    for (Element item : *elements) {
        JsonPath itemPath = path.element(index++);
        std::optional<Value> value;
        if constexpr (std::is_member_function_pointer_v<Read>)
            value = (this->*readElement)(item, itemPath);
        else
            value = readElement(item, itemPath);
        if (!value)
            return std::nullopt;
        values.push_back(std::move(*value));
    }
    return values;
}

} // namespace tavrin
