/*
 * Runs the widget program as a separate process against containers whose owner, links or
 * permissions differ, and judges it by exit status and error text. A table of layouts drives the
 * main test: each one builds a container in a new temporary directory, then publish, press and
 * timeline run on it, and either all succeed or all are refused with status 2. Accepted layouts go
 * on to list the parked press and remove it again. Two shorter tests cover a container that others
 * may write in and an empty container path.
 */
#include "support/files.hpp"
#include "support/process_result.hpp"
#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

using tavrin::testing::exampleSnapshotPath;
using tavrin::testing::noSessionBus;
using tavrin::testing::ProcessResult;
using tavrin::testing::runProcess;
using tavrin::testing::TemporaryDirectory;
using tavrin::testing::widgetProgram;

namespace {

// Used as user id and as group id. It only has to differ from the user running the tests, since
// ownership is set by number and needs no such account.
constexpr uid_t anotherUser = 65534;
const std::string pressedHabitId = "1B4E28BA-2FA1-11D2-883F-0016D3CCA427";
ProcessResult widget(std::vector<std::string> arguments)
{
    return runProcess(widgetProgram(), arguments, noSessionBus);
}

// The presses listed for the container, by id.
std::vector<std::string> listed(const std::string& container)
{
    // A failed listing is recorded as a test failure and yields an empty list. Its output is not
    // parsed then, as the parser throws on text that is not JSON.
    auto listing = widget({"pending", "--container", container, "--json"});
    EXPECT_EQ(listing.exitStatus, 0) << listing.standardError;
    std::vector<std::string> ids;
    if (listing.exitStatus == 0)
        for (const auto& press : nlohmann::json::parse(listing.standardOutput))
            ids.push_back(press["id"]);
    return ids;
}

// One row of the table: how to build a container and which outcome to expect. make returns the
// path given to --container, which may be a link or may not exist yet.
struct Layout {
    const char* what;
    // Makes the container to name under `root`, and says whether it needs root.
    std::function<std::filesystem::path(const std::filesystem::path& root)> make;
    // True when every command should exit with 0, false when every command should refuse with
    // status 2.
    bool trusted;
    // Set for the rows that call own, because giving a file to another user takes root's rights.
    bool needsRoot;
};

// Uses lchown so that a link itself changes hands and not the directory it points to; the row with
// another user's link depends on that. A failed assertion here returns from this function alone,
// so the layout is still built and the test goes on with the failure recorded.
void own(const std::filesystem::path& path, uid_t user)
{
    ASSERT_EQ(::lchown(path.c_str(), user, user), 0) << path;
}

} // namespace

// One behaviour for a linked container and a linked queue in every command:
// the user's own links to the user's own directories are followed, the rest
// refused, and nothing can be parked that --remove cannot remove.
TEST(ContainerPolicy, every_command_follows_the_users_own_links_and_refuses_the_rest)
{
    // The first row returns a path that nobody has created, so it also covers publish making the
    // container itself.
    const Layout layouts[] = {
        {"a container of one's own", [](const auto& root) { return root / "data"; }, true, false},
        {"one's own link to one's own container",
         [](const auto& root) {
             std::filesystem::create_directory(root / "disk");
             std::filesystem::create_directory_symlink(root / "disk", root / "data");
             return root / "data";
         },
         true, false},
        {"one's own link to one's own queue",
         [](const auto& root) {
             std::filesystem::create_directories(root / "data");
             std::filesystem::create_directory(root / "elsewhere");
             // The container is a real directory here and only the queue inside it is a link,
             // leading to a directory beside the container.
             std::filesystem::create_directory_symlink(root / "elsewhere",
                                                       root / "data/pending-actions");
             return root / "data";
         },
         true, false},
        {"another user's container",
         [](const auto& root) {
             std::filesystem::create_directory(root / "data");
             own(root / "data", anotherUser);
             return root / "data";
         },
         false, true},
        {"a link another user made to one's own directory",
         [](const auto& root) {
             std::filesystem::create_directory(root / "disk");
             std::filesystem::create_directory_symlink(root / "disk", root / "data");
             // Called after the link exists and on the link alone: disk stays with the current
             // user, so the link's owner is the one thing wrong with this layout.
             own(root / "data", anotherUser);
             return root / "data";
         },
         false, true},
        {"one's own link to another user's directory",
         [](const auto& root) {
             std::filesystem::create_directory(root / "theirs");
             // The reverse of the row before: the directory changes hands and the link keeps the
             // current user as its owner.
             own(root / "theirs", anotherUser);
             std::filesystem::create_directory_symlink(root / "theirs", root / "data");
             return root / "data";
         },
         false, true},
        {"another user's queue in one's own container",
         [](const auto& root) {
             std::filesystem::create_directories(root / "data/pending-actions");
             own(root / "data/pending-actions", anotherUser);
             return root / "data";
         },
         false, true},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.what);
        // Without root, the four rows that need another owner are left out and the three accepted
        // ones still run.
        if (layout.needsRoot && ::geteuid() != 0)
            continue; // handing a file to another user needs root
        // Made anew for each row, since the rows reuse names such as "data" and would collide in a
        // shared directory.
        TemporaryDirectory root;
        const std::string container = layout.make(root.path()).string();

        auto published = widget({"publish", "--container", container, exampleSnapshotPath});
        auto pressed =
            widget({"press", "--container", container, "--habit", pressedHabitId, "--day", "1"});
        auto timeline = widget({"timeline", "--container", container});
        if (!layout.trusted) {
            for (const auto* result : {&published, &pressed, &timeline}) {
                EXPECT_EQ(result->exitStatus, 2) << result->standardError;
                // Matches only the beginning of the message, so the words after it may differ from
                // one layout to the next.
                EXPECT_NE(result->standardError.find("cannot use the"), std::string::npos)
                    << result->standardError;
            }
            EXPECT_EQ(widget({"pending", "--container", container}).exitStatus, 2);
            continue;
        }
        EXPECT_EQ(published.exitStatus, 0) << published.standardError;
        EXPECT_EQ(pressed.exitStatus, 0) << pressed.standardError;
        EXPECT_EQ(timeline.exitStatus, 0) << timeline.standardError;
        const auto parked = listed(container);
        // Has to be an assertion, because front() on an empty list is undefined. Exactly one entry
        // is expected for the one press made above.
        ASSERT_EQ(parked.size(), 1U);
        auto removed = widget({"pending", "--container", container, "--remove", parked.front()});
        EXPECT_EQ(removed.exitStatus, 0) << removed.standardError;
        EXPECT_TRUE(listed(container).empty()) << "a press parked that --remove cannot remove";
    }
}

TEST(ContainerPolicy, a_container_others_may_write_is_used_with_a_warning)
{
    TemporaryDirectory root;
    const auto container = root / "data";
    std::filesystem::create_directory(container);
    // Adds the write bit for others to whatever mode the directory was created with, so the owner
    // keeps full access.
    std::filesystem::permissions(container, std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::add);
    auto published = widget({"publish", "--container", container.string(), exampleSnapshotPath});
    EXPECT_EQ(published.exitStatus, 0) << published.standardError;
    EXPECT_NE(published.standardError.find("warning: other users may write in the container"),
              std::string::npos)
        << published.standardError;
    // One newline means one line on standard error: the warning is given once and nothing else is
    // reported with it.
    EXPECT_EQ(std::count(published.standardError.begin(), published.standardError.end(), '\n'), 1);
}

TEST(ContainerPolicy, an_empty_container_path_is_a_usage_error_in_every_command)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"publish", exampleSnapshotPath},
          {"press", "--habit", pressedHabitId, "--day", "1"},
          {"pending"},
          {"timeline"},
          {"check"},
          {"render", "--family", "small", "--out", "/dev/null"}}) {
        auto withEmpty = arguments;
        // Goes in right after the command's name, giving for example: publish --container "" and
        // then the snapshot's path. Every row therefore has to begin with its command.
        withEmpty.insert(withEmpty.begin() + 1, {"--container", ""});
        auto result = widget(withEmpty);
        EXPECT_EQ(result.exitStatus, 2) << arguments.front();
        EXPECT_NE(result.standardError.find("an empty path names no container"), std::string::npos)
            << result.standardError;
    }
}
