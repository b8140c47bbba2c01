#include "host/remembered_places.hpp"

#include "core/foundation/file_reading.hpp"
#include "core/foundation/file_writing.hpp"
#include "core/widgetkit/widget_family_names.hpp"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tavrin::host {

namespace {

constexpr const char* fileName = "places.json";
constexpr const char* directoryName = "tavrin-widget";
// Bounds no desktop comes near; a number beyond them is not ours.
constexpr long long farthestPlace = 1'000'000;
// Far beyond the places of every widget a person runs; the file is read whole
// before the widget shows.
constexpr std::size_t largestPlacesFile = std::size_t{4} << 20;

using Json = nlohmann::json;

std::optional<WidgetFamily> familyIn(const Json& name)
{
    if (!name.is_string())
        return std::nullopt;
    return familyNamed(name.get<std::string>());
}

std::optional<int> coordinate(const Json& value)
{
    if (!value.is_number_integer())
        return std::nullopt;
    const auto number = value.get<long long>();
    if (number < -farthestPlace || number > farthestPlace)
        return std::nullopt;
    return int(number);
}

void warn(const std::filesystem::path& file, const std::string& reason)
{
    std::fprintf(stderr, "tavrin-widget host: ignoring %s: %s\n", file.c_str(), reason.c_str());
}

// The file's "places" list, or an empty one (after a warning) when the file
// is not ours; nothing said when it does not exist yet.
Json readPlaces(const std::filesystem::path& file)
{
    // Opened without blocking and as a regular file only: a FIFO or a device
    // under the name must not hold the widget back.
    auto text = readRegularFile(file, largestPlacesFile);
    if (!text && text.error().code == ENOENT)
        return Json::array();
    if (!text) {
        warn(file, text.error().description);
        return Json::array();
    }
    Json document = Json::parse(*text, nullptr, false);
    if (document.is_discarded()) {
        warn(file, "not JSON");
        return Json::array();
    }
    if (!document.is_object() || !document.contains("places") || !document["places"].is_array()) {
        warn(file, "no \"places\" list");
        return Json::array();
    }
    return document["places"];
}

bool matches(const Json& entry, const std::string& container, const std::string& started)
{
    return entry.is_object() && entry.value("container", Json()) == container &&
           entry.value("started", Json()) == started;
}

// Writes the file atomically, making its directory first when it is missing.
Result<void> writeWithDirectories(const std::filesystem::path& file, std::string_view contents)
{
    // Where a person's widgets stand is theirs alone, whatever the umask.
    const auto directory = file.parent_path();
    if (auto made = createDirectories(directory, std::filesystem::perms::owner_all); !made)
        return failed(made.error());
    return writeFileAtomically(directory, file.filename().string(), contents, flushDirectory,
                               privateFilePermissions);
}

} // namespace

std::filesystem::path RememberedPlaces::defaultFile()
{
    std::filesystem::path base;
    if (const char* state = std::getenv("XDG_STATE_HOME");
        state && std::filesystem::path(state).is_absolute())
        base = state;
    else if (const char* home = std::getenv("HOME"))
        base = std::filesystem::path(home) / ".local" / "state";
    else
        base = std::filesystem::temp_directory_path();
    return base / directoryName / fileName;
}

RememberedPlaces::RememberedPlaces(std::filesystem::path file, std::string container,
                                   WidgetFamily started)
    : m_file(std::move(file))
    , m_container(std::move(container))
    , m_started(started)
{
}

RememberedPlace RememberedPlaces::load() const
{
    RememberedPlace place;
    const std::string started(nameOf(m_started));
    for (const auto& entry : readPlaces(m_file)) {
        if (!matches(entry, m_container, started))
            continue;
        auto x = coordinate(entry.value("x", Json()));
        auto y = coordinate(entry.value("y", Json()));
        if (x && y)
            place.point = ScreenPoint{*x, *y};
        place.family = familyIn(entry.value("family", Json()));
    }
    return place;
}

void RememberedPlaces::rememberPoint(ScreenPoint point) const
{
    update({point, std::nullopt});
}

void RememberedPlaces::rememberFamily(WidgetFamily family) const
{
    update({std::nullopt, family});
}

void RememberedPlaces::update(const RememberedPlace& changes) const
{
    const std::string started(nameOf(m_started));
    Json places = Json::array();
    Json mine = {{"container", m_container}, {"started", started}};
    for (auto& entry : readPlaces(m_file)) {
        if (matches(entry, m_container, started))
            mine = entry;
        else
            places.push_back(entry);
    }
    if (changes.point) {
        mine["x"] = changes.point->x;
        mine["y"] = changes.point->y;
    }
    if (changes.family)
        if (const auto name = nameOf(*changes.family); !name.empty())
            mine["family"] = std::string(name);
    places.push_back(mine);
    const Json document = {{"places", places}};
    if (auto written = writeWithDirectories(m_file, document.dump(2) + "\n"); !written)
        std::fprintf(stderr, "tavrin-widget host: cannot remember the widget's place in %s: %s\n",
                     m_file.c_str(), written.error().description.c_str());
}

} // namespace tavrin::host
