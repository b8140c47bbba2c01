/*
 * Checks where a widget goes on the desktop and how that place lasts between runs. The first tests
 * run geometry functions over tables of monitors and expected answers and share nothing. The
 * others share a fixture that gives a test its own path for a JSON places file, which they fill by
 * hand or through RememberedPlaces objects. Such an object finds its entry by container and by the
 * family the widget started with, so a second object with the same key sees, through the file,
 * what the first one stored. Warnings on standard error are captured and counted as part of the
 * behaviour.
 */
#include "host/monitor_placement.hpp"
#include "host/remembered_places.hpp"

#include "support/files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tavrin;
using namespace tavrin::host;
using tavrin::testing::contentsOf;

// Holding most of the widget does not decide here, unlike in restingMonitor: at (1900, 100) only
// 20 of the 364 columns lie on the first monitor, yet it wins and x becomes 1920 - 364 = 1556.
TEST(MonitorPlacement, a_place_off_every_monitor_is_pulled_fully_onto_the_nearest)
{
    // The second monitor is shorter, so the lowest y depends on the monitor chosen: 1080 - 170 =
    // 910 on the first, 1024 - 170 = 854 on the second.
    const MonitorArea monitors[] = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const struct {
        ScreenPoint asked;
        ScreenPoint expected;
    } cases[] = {
        {{100, 50}, {100, 50}},     // wholly on the first
        {{2000, 900}, {2000, 854}}, // below the second's bottom edge
        {{1900, 100}, {1556, 100}}, // across the seam: pulled onto the first
        {{5000, -300}, {2836, 0}},  // far right and above: the second's corner
        {{-400, 2000}, {0, 910}},   // far left and below: the first's corner
    };
    for (const auto& [asked, expected] : cases) {
        const auto placed = placeOnMonitors(asked, 364, 170, monitors);
        EXPECT_EQ(placed, expected)
            << asked.x << ',' << asked.y << " went to " << placed.x << ',' << placed.y;
    }
    // Without monitors there is nothing to pull the point onto, so it comes back unchanged.
    EXPECT_EQ(placeOnMonitors({-50, -50}, 364, 170, {}), (ScreenPoint{-50, -50}));
}

TEST(MonitorPlacement, a_named_monitor_else_the_primary_else_the_first)
{
    // The primary stands second, so a fallback that merely took the first entry would fail the
    // HDMI-1 row.
    const Monitor withPrimary[] = {{"eDP-1", {0, 0, 1920, 1080}, false},
                                   {"DP-2", {1920, 0, 1280, 1024}, true}};
    const Monitor withoutPrimary[] = {{"HEADLESS-1", {0, 0, 1280, 800}, false},
                                      {"HEADLESS-2", {1280, 0, 1280, 800}, false}};
    const struct {
        std::span<const Monitor> monitors;
        const char* asked;
        const char* chosen;
        // Tells a match by name from a fallback, since both yield a monitor.
        bool found;
    } cases[] = {
        {withPrimary, "eDP-1", "eDP-1", true},
        {withPrimary, "HDMI-1", "DP-2", false},
        // Names are the desktop's, compared exactly.
        {withPrimary, "edp-1", "DP-2", false},
        {withoutPrimary, "HEADLESS-2", "HEADLESS-2", true},
        {withoutPrimary, "HEADLESS-3", "HEADLESS-1", false},
    };
    for (const auto& c : cases) {
        const auto choice = chooseMonitor(c.monitors, c.asked);
        ASSERT_NE(choice.monitor, nullptr) << c.asked;
        EXPECT_EQ(choice.monitor->name, c.chosen) << c.asked;
        EXPECT_EQ(choice.found, c.found) << c.asked;
    }
    // An empty list leaves no fallback either, so callers must be ready for null.
    EXPECT_EQ(chooseMonitor({}, "eDP-1").monitor, nullptr);
}

// Overlap decides first; distance counts only when no monitor holds any part of the widget. At
// (1800, 100) the corner lies on A, yet B holds more columns and wins.
TEST(MonitorPlacement, a_dragged_widget_belongs_to_the_monitor_holding_most_of_it)
{
    // Side by side with a gap below the shorter second one.
    const Monitor monitors[] = {{"A", {0, 0, 1920, 1080}, false},
                                {"B", {1920, 0, 1280, 720}, false}};
    const struct {
        ScreenPoint at;
        const char* monitor;
    } cases[] = {
        {{100, 100}, "A"},   {{1700, 100}, "A"}, // 220 of its 364 columns on A, 144 on B
        {{1800, 100}, "B"},                      // 120 on A, 244 on B
        {{2000, 900}, "A"},                      // in the gap: 80 right of A, 180 below B
        {{2000, 760}, "B"},                      // in the gap: 80 right of A, 40 below B
        {{9000, -500}, "B"},                     // far off: the nearest
    };
    for (const auto& [at, monitor] : cases) {
        const Monitor* resting = restingMonitor(at, 364, 170, monitors);
        ASSERT_NE(resting, nullptr);
        EXPECT_EQ(resting->name, monitor) << at.x << ',' << at.y;
    }
    EXPECT_EQ(restingMonitor({0, 0}, 364, 170, {}), nullptr);
}

// The expected points keep 24 from the monitor's edge and 16 between widgets: the small one ends
// at 24 + 170 = 194, so the next spot is 210; the wide one ends at 574, so the next is 590.
TEST(MonitorPlacement, a_new_widget_takes_the_topmost_then_leftmost_clear_spot)
{
    const MonitorArea monitor{0, 0, 1000, 600};
    const MonitorArea small{24, 24, 170, 170};
    const MonitorArea wide{210, 24, 364, 170};
    // Ends at x = 954, and 970 + 170 passes the width of 1000, so the first row is full. The next
    // row starts at 24 + 170 + 16 = 210, where a widget at x = 24 stays clear of this one,
    // although it reaches down to 406.
    const MonitorArea tall{590, 24, 364, 382};
    const struct {
        std::vector<MonitorArea> taken;
        ScreenPoint expected;
    } cases[] = {
        {{}, {24, 24}},
        {{small}, {210, 24}},
        {{small, wide}, {590, 24}},
        // The first row is full: below the lowest edge that leaves room.
        {{small, wide, tall}, {24, 210}},
        // A gap left by a widget moved away is taken first.
        {{wide}, {24, 24}},
        // No room anywhere: the corner, as without others.
        {{{0, 0, 1000, 600}}, {24, 24}},
    };
    for (const auto& c : cases) {
        const auto spot = freeSpot(monitor, 170, 170, c.taken);
        EXPECT_EQ(spot, c.expected) << c.taken.size() << " taken: " << spot.x << ',' << spot.y;
    }
}

// Gives a test its own path for a places file but creates nothing, so a test that begins by saving
// a place also needs the missing directories to be made. The file's parent is a directory of its
// own, which tests can remove or hand to another user.
class RememberedPlacesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep tests that run in parallel out of each other's
        // files.
        directory = std::filesystem::temp_directory_path() /
                    ("tavrin-places-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process that had the same id and stopped before TearDown may have left files here.
        std::filesystem::remove_all(directory);
        file = directory / "tavrin-widget" / "places.json";
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    // Puts raw text at the path, bypassing RememberedPlaces. The stream is a temporary, so it is
    // flushed and closed before a test loads the file.
    void write(const std::string& text)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    std::filesystem::path directory;
    std::filesystem::path file;
};

// The family a widget started with is part of the key, while the family chosen later is only a
// stored value: after small picks systemLarge, its place is still found under systemSmall.
TEST_F(RememberedPlacesTest, each_family_and_container_keeps_its_own_place_and_size)
{
    const RememberedPlaces small(file, "/c1", WidgetFamily::systemSmall);
    const RememberedPlaces medium(file, "/c1", WidgetFamily::systemMedium);
    const RememberedPlaces otherContainer(file, "/c2", WidgetFamily::systemSmall);
    // No file exists yet, which gives an empty place.
    EXPECT_FALSE(small.load().point);

    small.rememberPoint({10, 20});
    medium.rememberPoint({300, 40});
    small.rememberFamily(WidgetFamily::systemLarge);
    otherContainer.rememberPoint({-5, 7});

    EXPECT_EQ(small.load().point, (ScreenPoint{10, 20}));
    EXPECT_EQ(small.load().family, WidgetFamily::systemLarge);
    EXPECT_EQ(medium.load().point, (ScreenPoint{300, 40}));
    EXPECT_FALSE(medium.load().family);
    EXPECT_EQ(otherContainer.load().point, (ScreenPoint{-5, 7}));
    // Written by renaming a finished file: no temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
}

TEST_F(RememberedPlacesTest, a_broken_or_foreign_file_is_ignored_and_replaced)
{
    const RememberedPlaces places(file, "/c", WidgetFamily::systemSmall);
    // In turn: not JSON, no object at the top, no list of places, then a string for x with an
    // unknown family and an entry that is no object, and last a number far beyond an int.
    for (const char* text :
         {"{broken", "[1, 2]", R"({"places": 3})",
          R"({"places": [{"container": "/c", "started": "small", "x": "a", "y": 1,
                                  "family": "huge"}, 7]})",
          R"({"places": [{"container": "/c", "started": "small", "x": 1e300, "y": 1}]})"}) {
        write(text);
        ::testing::internal::CaptureStderr();
        const auto loaded = places.load();
        const std::string warning = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(loaded.point) << text;
        EXPECT_FALSE(loaded.family) << text;
        EXPECT_LE(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
    }
    // Saving over text that cannot be parsed replaces it, whereas a file of a later version is
    // left alone.
    write("{broken");
    ::testing::internal::CaptureStderr();
    places.rememberPoint({4, 5});
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(places.load().point, (ScreenPoint{4, 5}));
}

TEST_F(RememberedPlacesTest, an_entry_that_is_no_file_of_ours_is_passed_over_without_blocking)
{
    const RememberedPlaces places(file, "/c", WidgetFamily::systemSmall);
    // Opening a FIFO without a writer blocks a plain reader, and /dev/zero has no end, so a load
    // that read whatever stands at the path would hang on the one and fill memory on the other.
    const std::function<void()> hostileEntries[] = {
        [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
        [&] { std::filesystem::create_symlink("/dev/zero", file); },
        [&] { std::filesystem::create_directory(file); },
        [&] {
            // The file must exist before it can be stretched. 1 << 40 bytes is one tebibyte, cheap
            // on disk where sparse files are supported but far too much to read in; the shift
            // would overflow a 32-bit int.
            std::ofstream{file};
            std::filesystem::resize_file(file, std::uintmax_t{1} << 40);
        },
    };
    for (const auto& place : hostileEntries) {
        // Clears the previous round's entry, since mkfifo and create_symlink fail on a name
        // already taken.
        std::filesystem::remove_all(file.parent_path());
        std::filesystem::create_directories(file.parent_path());
        place();
        ::testing::internal::CaptureStderr();
        const auto loaded = places.load();
        const std::string warning = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(loaded.point);
        EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
    }
}

TEST_F(RememberedPlacesTest, the_places_are_private_whatever_the_umask)
{
    // With an empty umask nothing trims the modes, so 0700 and 0600 must come from the code that
    // creates the directory and file. The umask belongs to the whole process, so it is put back
    // right after the save.
    const auto previous = ::umask(0);
    RememberedPlaces(file, "/c", WidgetFamily::systemSmall).rememberPoint({1, 2});
    ::umask(previous);
    const auto permissions = [](const std::filesystem::path& path) {
        return std::filesystem::status(path).permissions();
    };
    EXPECT_EQ(permissions(file.parent_path()), std::filesystem::perms::owner_all);
    EXPECT_EQ(permissions(file),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(RememberedPlacesTest, a_container_path_that_is_not_utf8_is_kept_byte_for_byte)
{
    // 0xE9 at the end of a string is not valid UTF-8, and the lookalike has the bytes of U+FFFD,
    // the replacement character, in its stead. A writer that swapped bad bytes for it would store
    // both containers under one key.
    const std::string container = "/data/caf\xe9";
    const RememberedPlaces places(file, container, WidgetFamily::systemSmall);
    const RememberedPlaces lookalike(file, "/data/caf\xef\xbf\xbd", WidgetFamily::systemSmall);
    places.rememberPoint({30, 40});
    places.rememberFamily(WidgetFamily::systemMedium);
    EXPECT_EQ(places.load().point, (ScreenPoint{30, 40}));
    EXPECT_EQ(places.load().family, WidgetFamily::systemMedium);
    EXPECT_FALSE(lookalike.load().point);
}

TEST_F(RememberedPlacesTest, the_first_format_is_read_and_written_back_versioned)
{
    write(R"({"places": [{"container": "/c", "started": "small", "x": 7, "y": 8,
                          "family": "large"}]})");
    const RememberedPlaces places(file, "/c", WidgetFamily::systemSmall);
    EXPECT_EQ(places.load().point, (ScreenPoint{7, 8}));
    // Saving for another container rewrites the shared file, so the entry for /c has to be carried
    // into the new format with its chosen family.
    RememberedPlaces(file, "/d", WidgetFamily::systemSmall).rememberPoint({1, 1});
    const auto text = contentsOf(file);
    EXPECT_NE(text.find("\"version\": 3"), std::string::npos) << text;
    EXPECT_EQ(places.load().point, (ScreenPoint{7, 8}));
    EXPECT_EQ(places.load().family, WidgetFamily::systemLarge);
    EXPECT_FALSE(places.load().monitor);
}

// Point and monitor name change together: saving a point without a name clears the old one, which
// would otherwise turn a screen position into an offset within that monitor.
TEST_F(RememberedPlacesTest, a_place_keeps_its_monitor_and_the_offset_within_it)
{
    // The second format, before monitors had names: counted from the screen.
    write(R"({"version": 2, "places": [{"container": "/c", "started": "small", "x": 1500,
              "y": 20, "lastUsed": "2999-01-01T00:00:00Z"}]})");
    const RememberedPlaces places(file, "/c", WidgetFamily::systemSmall);
    EXPECT_EQ(places.load().point, (ScreenPoint{1500, 20}));
    EXPECT_FALSE(places.load().monitor);

    // The quotes need escaping in the JSON and must come back unchanged.
    places.rememberPoint({30, 40}, "DP-2 \"left\"");
    EXPECT_EQ(places.load().point, (ScreenPoint{30, 40}));
    EXPECT_EQ(places.load().monitor, "DP-2 \"left\"");
    // A size chosen later leaves the place as it was.
    places.rememberFamily(WidgetFamily::systemMedium);
    EXPECT_EQ(places.load().monitor, "DP-2 \"left\"");
    // Where monitors have no names, the place counts from the screen again.
    places.rememberPoint({50, 60});
    EXPECT_EQ(places.load().point, (ScreenPoint{50, 60}));
    EXPECT_FALSE(places.load().monitor);

    // A monitor without a place to count from means nothing.
    write(R"({"version": 3, "places": [{"container": "/c", "started": "small",
              "monitor": "DP-2", "lastUsed": "2999-01-01T00:00:00Z"}]})");
    EXPECT_FALSE(places.load().point);
    EXPECT_FALSE(places.load().monitor);
}

TEST_F(RememberedPlacesTest, places_unused_for_ninety_days_go_but_never_the_widgets_own)
{
    // The dates lie far on either side of the limit, so the result does not depend on the day the
    // test runs.
    write(R"({"version": 2, "places": [
        {"container": "/old", "started": "small", "x": 1, "y": 1, "lastUsed": "2020-01-01T00:00:00Z"},
        {"container": "/mine", "started": "small", "x": 2, "y": 2, "lastUsed": "2020-01-01T00:00:00Z"},
        {"container": "/recent", "started": "small", "x": 3, "y": 3, "lastUsed": "2999-01-01T00:00:00Z"}]})");
    const RememberedPlaces mine(file, "/mine", WidgetFamily::systemSmall);
    EXPECT_EQ(mine.load().point, (ScreenPoint{2, 2}));
    EXPECT_EQ(mine.load().point, (ScreenPoint{2, 2}));
    // The order matters: here /old is the asking widget's own place, and it is missing only
    // because the work done for /mine has already dropped it from the file.
    EXPECT_FALSE(RememberedPlaces(file, "/old", WidgetFamily::systemSmall).load().point);
    EXPECT_EQ(RememberedPlaces(file, "/recent", WidgetFamily::systemSmall).load().point,
              (ScreenPoint{3, 3}));
}

TEST_F(RememberedPlacesTest, a_file_it_cannot_use_safely_is_never_written)
{
    // Nested past any places file: refused before parsing, so the stack holds.
    write(std::string(300'000, '[') + std::string(300'000, ']'));
    ::testing::internal::CaptureStderr();
    const RememberedPlaces places(file, "/c", WidgetFamily::systemSmall);
    EXPECT_FALSE(places.load().point);
    // The word tells this refusal from an ordinary parse error, which would leave the point empty
    // too.
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("nested"), std::string::npos);

    // A later version's file is left for the widget that wrote it.
    const std::string later = R"({"version": 4, "places": []})";
    write(later);
    ::testing::internal::CaptureStderr();
    places.rememberPoint({5, 5});
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(contentsOf(file), later);
}

// Each thread has its own object, so the two share only the file. If both read it before either
// wrote, the later write would drop the other's newest place, and a final point could be missing
// or short of (40, 40).
TEST_F(RememberedPlacesTest, two_widgets_writing_at_once_keep_both_places)
{
    constexpr int moves = 40;
    auto mover = [&](const char* container) {
        const RememberedPlaces places(file, container, WidgetFamily::systemSmall);
        for (int move = 1; move <= moves; ++move)
            places.rememberPoint({move, move});
    };
    std::thread first(mover, "/first");
    std::thread second(mover, "/second");
    first.join();
    second.join();
    for (const char* container : {"/first", "/second"})
        EXPECT_EQ(RememberedPlaces(file, container, WidgetFamily::systemSmall).load().point,
                  (ScreenPoint{moves, moves}))
            << container;
}

TEST_F(RememberedPlacesTest, without_a_private_directory_places_live_in_memory)
{
    ::testing::internal::CaptureStderr();
    // Without a path the object itself holds the place.
    const RememberedPlaces homeless(std::nullopt, "/c", WidgetFamily::systemSmall);
    homeless.rememberPoint({9, 9});
    EXPECT_EQ(homeless.load().point, (ScreenPoint{9, 9}));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    // The skip comes after the in-memory checks, so those run for any user.
    if (::geteuid() != 0)
        GTEST_SKIP() << "handing the directory to another user needs root";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(::chown(file.parent_path().c_str(), 65534, 65534), 0);
    ::testing::internal::CaptureStderr();
    const RememberedPlaces planted(file, "/c", WidgetFamily::systemSmall);
    // Two saves, so that the single warning counted below shows it is not repeated.
    planted.rememberPoint({6, 6});
    planted.rememberPoint({7, 7});
    const std::string warned = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(planted.load().point, (ScreenPoint{7, 7}));
    EXPECT_EQ(std::count(warned.begin(), warned.end(), '\n'), 1) << warned;
}

// Reading the neighbours, choosing and storing must happen as one step in claimPlace. Two widgets
// choosing from the same list would both take the same x, and the spots would not come out as 0,
// 1, 2.
TEST_F(RememberedPlacesTest, widgets_started_together_each_claim_a_spot_the_others_see)
{
    // Each takes the spot right of the rightmost neighbour it sees.
    const auto rightOfOthers = [](const std::vector<NeighbourPlace>& neighbours) {
        int x = 0;
        for (const auto& neighbour : neighbours)
            x = std::max(x, neighbour.point.x + 1);
        return RememberedPlace{ScreenPoint{x, 0}, std::nullopt, std::string("DP-1")};
    };
    const WidgetFamily families[] = {WidgetFamily::systemSmall, WidgetFamily::systemMedium,
                                     WidgetFamily::systemLarge};
    std::vector<std::thread> starts;
    for (const auto family : families)
        starts.emplace_back(
            [&, family] { RememberedPlaces(file, "/c", family).claimPlace(rightOfOthers); });
    // Another container's widget is no neighbour.
    RememberedPlaces(file, "/other", WidgetFamily::systemSmall).rememberPoint({50, 0}, "DP-1");
    for (auto& start : starts)
        start.join();
    std::vector<int> spots;
    for (const auto family : families) {
        const auto place = RememberedPlaces(file, "/c", family).load();
        ASSERT_TRUE(place.point);
        EXPECT_EQ(place.monitor, "DP-1");
        spots.push_back(place.point->x);
    }
    // Thread timing decides who gets which spot, so only the set is compared. Had the other
    // container's widget at 50 been seen, a spot would be 51.
    std::sort(spots.begin(), spots.end());
    EXPECT_EQ(spots, (std::vector<int>{0, 1, 2}));

    // A neighbour's family is the size chosen in its menu.
    RememberedPlaces(file, "/c", WidgetFamily::systemMedium)
        .rememberFamily(WidgetFamily::systemLarge);
    // The chooser runs although small already has a place, and it gets the other two entries, not
    // small's own. Both count as large: medium by the choice just saved, large by the family it
    // started with.
    std::vector<NeighbourPlace> seen;
    RememberedPlaces(file, "/c", WidgetFamily::systemSmall)
        .claimPlace([&](const std::vector<NeighbourPlace>& neighbours) {
            seen = neighbours;
            return RememberedPlace{};
        });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(std::count_if(
                  seen.begin(), seen.end(),
                  [](const NeighbourPlace& n) { return n.family == WidgetFamily::systemLarge; }),
              2);
}
