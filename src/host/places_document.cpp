/*
 * Turns the places file's text into entries and back, without touching the disk. Decoding checks
 * the nesting, the JSON, the version and the list in that order, and the first that fails gives
 * the reason; after that an unfit entry is skipped without failing the rest. Encoding writes the
 * current version, whichever one was read.
 */
#include "host/places_document.hpp"

#include "core/foundation/lossless_text.hpp"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

namespace tavrin::host {

namespace {

using Json = nlohmann::json;

// Bounds no desktop comes near; a number beyond them is not ours.
constexpr long long farthestPlace = 1'000'000;
// The format nests three deep; a deeper file is not ours, and refusing it
// before parsing keeps a file of nested brackets from exhausting the stack.
constexpr int deepestNesting = 8;

// Scans the raw text before it is known to be JSON. Brackets inside strings do not count, so a
// container path such as "/a[[[" adds no depth, and an escaped quote does not end its string.
bool nestsDeeperThan(std::string_view text, int limit)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char character : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (character == '\\')
                escaped = true;
            else if (character == '"')
                inString = false;
        } else if (character == '"') {
            inString = true;
        } else if (character == '[' || character == '{') {
            if (++depth > limit)
                return true;
        } else if (character == ']' || character == '}') {
            --depth;
        }
    }
    return false;
}

// None for a missing value, a fraction or a number out of bounds alike. The entry itself survives,
// only without that coordinate.
std::optional<int> coordinate(const Json& entry, const char* name)
{
    const auto found = entry.find(name);
    if (found == entry.end() || !found->is_number_integer())
        return std::nullopt;
    const auto number = found->get<long long>();
    if (number < -farthestPlace || number > farthestPlace)
        return std::nullopt;
    return int(number);
}

std::optional<std::string> text(const Json& entry, const char* name)
{
    const auto found = entry.find(name);
    if (found == entry.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

std::optional<PlaceEntry> entryFrom(const Json& entry, bool firstFormat, Date now)
{
    if (!entry.is_object())
        return std::nullopt;
    auto container = text(entry, "container");
    auto started = text(entry, "started");
    if (!container || !started)
        return std::nullopt;
    // The decoded bytes replace the readable text, which may have lost some. Undecodable base64
    // drops the entry, as the text alone could name another container.
    if (auto bytes = text(entry, "containerBase64")) {
        auto decoded = base64Decoded(*bytes);
        if (!decoded)
            return std::nullopt;
        container = std::move(*decoded);
    }
    // The values follow the order of PlaceEntry's fields. Several neighbours share a type, so
    // swapping x and y, say, would still compile.
    PlaceEntry place{std::move(*container),  std::move(*started),   coordinate(entry, "x"),
                     coordinate(entry, "y"), text(entry, "family"), now,
                     text(entry, "monitor")};
    // From version 2 on, a missing or unreadable date drops the entry; the first format has none
    // and keeps `now`.
    if (!firstFormat) {
        const auto used = text(entry, "lastUsed");
        const auto date = used ? parseInternetDate(*used) : std::nullopt;
        if (!date)
            return std::nullopt;
        place.lastUsed = *date;
    }
    return place;
}

} // namespace

Result<PlacesDocument, PlacesFailure> decodePlaces(std::string_view text, Date now)
{
    if (nestsDeeperThan(text, deepestNesting))
        return failed(PlacesFailure{fmt::format("nested more than {} deep", deepestNesting)});
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded())
        return failed(PlacesFailure{"not JSON"});
    if (!document.is_object())
        return failed(PlacesFailure{"not a JSON object"});
    const auto version = document.find("version");
    const bool firstFormat = version == document.end();
    // The first format carries no version at all, so a written 1 is refused like 0 or a string.
    if (!firstFormat && (!version->is_number_integer() || version->get<long long>() < 2))
        return failed(PlacesFailure{"\"version\" is not a version"});
    // Tested before "places" is looked for, so that a later version with another layout is still
    // reported as later and not as a broken file.
    if (!firstFormat && version->get<long long>() > placesFormatVersion)
        return failed(PlacesFailure{fmt::format("version {} is newer than this widget's {}",
                                                version->get<long long>(), placesFormatVersion),
                                    true});
    const auto places = document.find("places");
    if (places == document.end() || !places->is_array())
        return failed(PlacesFailure{"no \"places\" list"});
    PlacesDocument decoded;
    for (const auto& entry : *places)
        if (auto place = entryFrom(entry, firstFormat, now))
            decoded.entries.push_back(std::move(*place));
    return decoded;
}

std::string encodePlaces(const PlacesDocument& document)
{
    Json places = Json::array();
    for (const auto& place : document.entries) {
        // dump() throws on text that is not UTF-8, so each string that may hold stray bytes goes
        // through the replacement first. Only the container also keeps its exact bytes.
        Json entry = {{"container", withReplacementCharacters(place.container)}};
        if (!isUtf8(place.container))
            entry["containerBase64"] = base64Encoded(place.container);
        entry["started"] = withReplacementCharacters(place.started);
        // One coordinate without the other is no place, so both are left out, and the monitor with
        // them, since it only says where they count from.
        if (place.x && place.y) {
            if (place.monitor)
                entry["monitor"] = withReplacementCharacters(*place.monitor);
            entry["x"] = *place.x;
            entry["y"] = *place.y;
        }
        if (place.family)
            entry["family"] = withReplacementCharacters(*place.family);
        entry["lastUsed"] = formatInternetDate(place.lastUsed);
        places.push_back(std::move(entry));
    }
    const Json encoded = {{"version", placesFormatVersion}, {"places", std::move(places)}};
    return encoded.dump(2) + "\n";
}

} // namespace tavrin::host
