#include "host/remembered_places.hpp"

#include "core/foundation/file_reading.hpp"
#include "core/foundation/file_writing.hpp"
#include "core/foundation/lossless_text.hpp"
#include "core/foundation/retry_on_interrupt.hpp"
#include "core/widgetkit/widget_family_names.hpp"
#include "host/places_document.hpp"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tavrin::host {

namespace {

constexpr const char* fileName = "places.json";
constexpr const char* directoryName = "tavrin-widget";
// Far beyond the places of every widget a person runs; the file is read whole
// before the widget shows.
constexpr std::size_t largestPlacesFile = std::size_t{4} << 20;
constexpr auto unusedPlaceLifetime = std::chrono::days{90};
// Marking the own entry as used is a write; once a day is enough for 90 days.
constexpr auto usedMarkInterval = std::chrono::days{1};
// Another widget holds the lock for one small write; one that holds it longer
// is stuck, and a place is not worth freezing the desktop for.
constexpr auto longestLockWait = std::chrono::milliseconds{500};
constexpr auto lockRetryInterval = std::chrono::milliseconds{10};

void say(const char* what, const std::filesystem::path& file, const std::string& reason)
{
    std::fprintf(stderr, "tavrin-widget host: %s %s: %s\n", what,
                 withControlsEscaped(file.string()).c_str(), withControlsEscaped(reason).c_str());
}

// The directory is made private; one that exists is used only when it is the
// user's own, and made private if it was not (older versions followed the umask).
Result<void, std::string> privateDirectory(const std::filesystem::path& directory)
{
    if (auto made = createDirectories(directory, std::filesystem::perms::owner_all); !made)
        return failed(made.error().description);
    struct stat status;
    if (::stat(directory.c_str(), &status) != 0)
        return failed(platformError(errno).description);
    if (!S_ISDIR(status.st_mode))
        return failed(std::string("not a directory"));
    if (status.st_uid != ::geteuid())
        return failed(std::string("the directory belongs to another user"));
    constexpr mode_t othersMayWrite = S_IWGRP | S_IWOTH;
    if ((status.st_mode & othersMayWrite) != 0 && ::chmod(directory.c_str(), S_IRWXU) != 0)
        return failed(platformError(errno).description);
    return {};
}

// An exclusive lock on the directory's own descriptor for one read-modify-
// write; it creates nothing. Unlocked when it goes. Past the wait the write
// goes ahead unlocked, as every write did before there was a lock.
class DirectoryLock {
public:
    explicit DirectoryLock(const std::filesystem::path& directory)
        : m_descriptor(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_descriptor < 0)
            return;
        const auto giveUp = std::chrono::steady_clock::now() + longestLockWait;
        while (retryOnInterrupt([&] { return ::flock(m_descriptor, LOCK_EX | LOCK_NB); }) != 0) {
            if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= giveUp)
                return;
            std::this_thread::sleep_for(lockRetryInterval);
        }
    }
    ~DirectoryLock()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

private:
    int m_descriptor;
};

enum class Readability { ours, replaceable, leaveAlone };

struct ReadPlaces {
    PlacesDocument document;
    Readability readability = Readability::ours;
};

// The file's places; none (after one warning, unless `said` tells it was
// given already) when the file is not ours, and nothing said when it does not
// exist yet.
ReadPlaces readPlaces(const std::filesystem::path& file, Date now, bool& said)
{
    const auto ignoring = [&](const std::string& reason) {
        if (!said)
            say("ignoring", file, reason);
        said = true;
    };
    // Opened without blocking and as a regular file only: a FIFO or a device
    // under the name must not hold the widget back.
    auto text = readRegularFile(file, largestPlacesFile);
    if (!text && text.error().code == ENOENT)
        return {};
    if (!text) {
        ignoring(text.error().description);
        return {{}, Readability::replaceable};
    }
    auto decoded = decodePlaces(*text, now);
    if (!decoded) {
        ignoring(decoded.error().reason);
        return {{},
                decoded.error().laterVersion ? Readability::leaveAlone : Readability::replaceable};
    }
    said = false;
    return {std::move(*decoded), Readability::ours};
}

PlaceEntry* entryOf(PlacesDocument& document, const std::string& container,
                    const std::string& started)
{
    for (auto& entry : document.entries)
        if (entry.container == container && entry.started == started)
            return &entry;
    return nullptr;
}

void apply(PlaceEntry& entry, const RememberedPlace& changes, Date now)
{
    if (changes.point) {
        entry.x = changes.point->x;
        entry.y = changes.point->y;
        entry.monitor = changes.monitor;
    }
    if (changes.family)
        if (const auto name = nameOf(*changes.family); !name.empty())
            entry.family = std::string(name);
    entry.lastUsed = now;
}

RememberedPlace placeIn(const PlaceEntry& entry)
{
    RememberedPlace place;
    if (entry.x && entry.y) {
        place.point = ScreenPoint{*entry.x, *entry.y};
        place.monitor = entry.monitor;
    }
    if (entry.family)
        place.family = familyNamed(*entry.family);
    return place;
}

} // namespace

// What a widget keeps of itself: the places when there is no usable file, and
// whether the file's directory was found fit.
struct RememberedPlaces::Memory {
    PlacesDocument document;
    bool only = false;
    bool directoryChecked = false;
    // Said since the last load: an unreadable file is one warning line.
    bool saidUnreadable = false;
};

std::optional<std::filesystem::path> RememberedPlaces::defaultFile()
{
    std::filesystem::path base;
    if (const char* state = std::getenv("XDG_STATE_HOME");
        state && std::filesystem::path(state).is_absolute())
        base = state;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        base = std::filesystem::path(home) / ".local" / "state";
    else
        return std::nullopt;
    return base / directoryName / fileName;
}

RememberedPlaces::RememberedPlaces(std::optional<std::filesystem::path> file, std::string container,
                                   WidgetFamily started)
    : m_file(std::move(file))
    , m_container(std::move(container))
    , m_started(started)
    , m_memory(std::make_unique<Memory>())
{
    if (!m_file) {
        std::fprintf(stderr, "tavrin-widget host: neither XDG_STATE_HOME nor HOME is set; the "
                             "widget's place is kept only while it runs\n");
        m_memory->only = true;
    }
}

RememberedPlaces::~RememberedPlaces() = default;

bool RememberedPlaces::fileIsUsable() const
{
    if (m_memory->only)
        return false;
    if (m_memory->directoryChecked)
        return true;
    const auto directory = m_file->parent_path();
    if (auto usable = privateDirectory(directory); !usable) {
        say("cannot keep places in", directory, usable.error() + "; keeping them in memory");
        m_memory->only = true;
        return false;
    }
    m_memory->directoryChecked = true;
    return true;
}

RememberedPlace RememberedPlaces::load() const
{
    const std::string started(nameOf(m_started));
    if (!fileIsUsable()) {
        const auto* mine = entryOf(m_memory->document, m_container, started);
        return mine ? placeIn(*mine) : RememberedPlace{};
    }
    // Each start looks afresh; what it writes next says nothing more.
    m_memory->saidUnreadable = false;
    auto read = readPlaces(*m_file, currentDate(), m_memory->saidUnreadable);
    const auto* mine = entryOf(read.document, m_container, started);
    const RememberedPlace place = mine ? placeIn(*mine) : RememberedPlace{};
    if (mine)
        update([](const std::vector<NeighbourPlace>&) { return RememberedPlace{}; }, true);
    return place;
}

void RememberedPlaces::rememberPoint(ScreenPoint point, std::optional<std::string> monitor) const
{
    const RememberedPlace changes{point, std::nullopt, std::move(monitor)};
    update([&](const std::vector<NeighbourPlace>&) { return changes; }, false);
}

void RememberedPlaces::rememberFamily(WidgetFamily family) const
{
    update(
        [&](const std::vector<NeighbourPlace>&) {
            return RememberedPlace{std::nullopt, family, std::nullopt};
        },
        false);
}

RememberedPlace RememberedPlaces::claimPlace(const PlaceChooser& choose) const
{
    RememberedPlace claimed;
    update(
        [&](const std::vector<NeighbourPlace>& neighbours) {
            claimed = choose(neighbours);
            return claimed;
        },
        false);
    return claimed;
}

std::vector<NeighbourPlace> RememberedPlaces::neighboursIn(const PlacesDocument& document) const
{
    const std::string started(nameOf(m_started));
    std::vector<NeighbourPlace> neighbours;
    for (const auto& entry : document.entries) {
        if (entry.container != m_container || entry.started == started || !entry.x || !entry.y)
            continue;
        auto family = entry.family ? familyNamed(*entry.family) : std::nullopt;
        if (!family)
            family = familyNamed(entry.started);
        neighbours.push_back(
            {{*entry.x, *entry.y}, entry.monitor, family.value_or(WidgetFamily::systemSmall)});
    }
    return neighbours;
}

void RememberedPlaces::update(const PlaceChooser& changesFor, bool onlyWhenStale) const
{
    const std::string started(nameOf(m_started));
    const Date now = currentDate();
    auto applyTo = [&](PlacesDocument& document) {
        const auto changes = changesFor(neighboursIn(document));
        PlaceEntry* mine = entryOf(document, m_container, started);
        if (!mine) {
            document.entries.push_back({m_container, started, {}, {}, {}, now, {}});
            mine = &document.entries.back();
        }
        apply(*mine, changes, now);
    };
    if (!fileIsUsable()) {
        applyTo(m_memory->document);
        return;
    }
    const auto directory = m_file->parent_path();
    const DirectoryLock lock(directory);
    auto read = readPlaces(*m_file, now, m_memory->saidUnreadable);
    if (read.readability == Readability::leaveAlone)
        return;
    PlacesDocument& document = read.document;
    if (onlyWhenStale) {
        const PlaceEntry* mine = entryOf(document, m_container, started);
        if (!mine || now - mine->lastUsed < usedMarkInterval)
            return;
    }
    std::erase_if(document.entries, [&](const PlaceEntry& entry) {
        const bool own = entry.container == m_container && entry.started == started;
        return !own && now - entry.lastUsed > unusedPlaceLifetime;
    });
    applyTo(document);
    if (auto written = writeFileAtomically(directory, fileName, encodePlaces(document),
                                           flushDirectory, privateFilePermissions);
        !written)
        say("cannot remember the widget's place in", *m_file, written.error().description);
}

} // namespace tavrin::host
