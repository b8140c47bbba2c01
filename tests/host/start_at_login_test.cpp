/*
 * Checks the desktop entry that starts the widget at login, using real files below a temporary
 * directory. An Autostart holds one user directory and one system-wide directory and makes
 * StartAtLogin objects that work on them. Tests put entries in either place, call enable or
 * disable, and then read back both the answer and the files left behind. The state lives in those
 * files: enabled() follows what is on disk, with the user's entry taking precedence over a
 * system-wide one of the same name. The last test covers how the directories are derived from the
 * environment.
 */
#include "host/start_at_login.hpp"

#include "support/files.hpp"
#include "support/scoped_environment_variable.hpp"
#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tavrin;
using namespace tavrin::host;
using tavrin::testing::contentsOf;
using tavrin::testing::namesIn;
using tavrin::testing::ScopedEnvironmentVariable;
using tavrin::testing::TemporaryDirectory;

namespace {

const char* const shownEntry = "[Desktop Entry]\nType=Application\nName=W\nExec=w\n";

// A user's autostart directory, not made yet, and one system-wide one.
struct Autostart {
    // Must stay declared before directories, whose initializer uses its path; members are
    // initialized in order of declaration.
    TemporaryDirectory root;
    AutostartDirectories directories{root / "config/autostart", {root / "xdg/autostart"}};

    // With the same container the entry's file name stays the same, which is what lets
    // systemFile() place a rival to it.
    StartAtLogin forWidget(std::optional<std::string> container = "/srv/habits") const
    {
        return StartAtLogin(
            directories,
            AutostartEntry{"/opt/tavrin/bin/tavrin-widget",
                           "app.tavrin.Tavrin.Widget",
                           "Tavrin Widget (medium)",
                           {WidgetFamily::systemMedium, std::move(container), {}, {}}});
    }
    // An entry overrides another by file name, so the system's copy takes the user's name. Needs a
    // user directory, as userFile() is dereferenced unchecked.
    std::filesystem::path systemFile(const StartAtLogin& login) const
    {
        return directories.system.front() / login.userFile()->filename();
    }
    void put(const std::filesystem::path& file, std::string_view text) const
    {
        // The directory helper takes names relative to its root, so the absolute path is turned
        // back into one.
        root.write(file.lexically_relative(root.path()).string(), text);
    }
};

// The mask drops the file type bits and keeps the permission, set-id and sticky bits, so the
// result compares directly with 0600. The zeroed struct gives mode 0 if stat fails.
mode_t modeOf(const std::filesystem::path& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

} // namespace

TEST(StartAtLogin, checking_writes_a_private_entry_and_unchecking_removes_it)
{
    Autostart autostart;
    const auto login = autostart.forWidget();
    EXPECT_FALSE(login.enabled());

    ASSERT_TRUE(login.enable());
    EXPECT_TRUE(login.enabled());
    // The value is safe to dereference because this fixture has a user directory; without one
    // there is no path to hold.
    const auto file = *login.userFile();
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(file.parent_path()), 0700u);
    EXPECT_NE(contentsOf(file).find("\"--container\" \"/srv/habits\""), std::string::npos);
    // Nothing beside it: the temporary file was renamed.
    EXPECT_EQ(namesIn(file.parent_path()), std::vector{file.filename().string()});

    ASSERT_TRUE(login.disable());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(login.enabled());
    EXPECT_TRUE(login.disable()) << "unchecking twice";
}

TEST(StartAtLogin, unchecking_hides_a_system_wide_entry_of_the_same_name)
{
    Autostart autostart;
    const auto login = autostart.forWidget();
    autostart.put(autostart.systemFile(login), shownEntry);
    EXPECT_TRUE(login.enabled()) << "the system's entry counts without one of the user's";

    // Deleting the user's file would not be enough here, as the system's entry would count again.
    // Disabling therefore writes a user's entry that says Hidden=true.
    ASSERT_TRUE(login.disable());
    EXPECT_FALSE(login.enabled());
    EXPECT_NE(contentsOf(*login.userFile()).find("\nHidden=true\n"), std::string::npos);

    ASSERT_TRUE(login.enable());
    EXPECT_TRUE(login.enabled());
    // Enabling replaces the mask with a full entry, so no Hidden key may survive from it.
    EXPECT_EQ(contentsOf(*login.userFile()).find("Hidden"), std::string::npos);

    // A system entry that starts nothing needs no mask.
    autostart.put(autostart.systemFile(login), std::string(shownEntry) + "Hidden=true\n");
    // The user's file from the enable above still exists, and this time it is removed rather than
    // turned into a mask.
    ASSERT_TRUE(login.disable());
    EXPECT_FALSE(std::filesystem::exists(*login.userFile()));
}

TEST(StartAtLogin, the_entry_that_counts_decides_whether_it_is_checked)
{
    // A user's file decides even when it is unusable: the one holding just "[Another Group]" gives
    // false although the system's entry below it would start the widget. A system entry counts
    // when the user has none.
    const struct {
        std::optional<std::string> user;
        std::optional<std::string> system;
        bool enabled;
    } cases[] = {
        {shownEntry, std::nullopt, true},
        {std::string(shownEntry) + "Hidden=false\n", std::nullopt, true},
        {std::string(shownEntry) + "Hidden=true\n", std::nullopt, false},
        {std::string(shownEntry) + "X-GNOME-Autostart-enabled=false\n", std::nullopt, false},
        {std::string(shownEntry) + "Hidden=true\n", shownEntry, false},
        {shownEntry, std::string(shownEntry) + "Hidden=true\n", true},
        {std::nullopt, std::string(shownEntry) + "X-GNOME-Autostart-enabled=false\n", false},
        {"not a desktop entry", std::nullopt, false},
        {"[Another Group]\nName=W\n", shownEntry, false},
        {std::string(100'000, '#'), std::nullopt, false},
    };
    for (const auto& c : cases) {
        // A new pair of directories for each row, so that no entry from an earlier row is left to
        // count.
        Autostart autostart;
        const auto login = autostart.forWidget();
        if (c.user)
            autostart.put(*login.userFile(), *c.user);
        if (c.system)
            autostart.put(autostart.systemFile(login), *c.system);
        // Cut to 80 characters, or a failing row of 100,000 would flood the output.
        EXPECT_EQ(login.enabled(), c.enabled)
            << c.user.value_or("(none)").substr(0, 80) << " over " << c.system.value_or("(none)");
    }
}

TEST(StartAtLogin, a_failure_names_the_file_and_the_reason_and_writes_nothing)
{
    Autostart autostart;
    // The autostart directory's place is taken by a file.
    autostart.root.write("config/autostart", "");
    const auto login = autostart.forWidget();
    auto enabled = login.enable();
    ASSERT_FALSE(enabled);
    // The message begins with the directory, since making that is the step that fails.
    EXPECT_NE(enabled.error().find(autostart.directories.user->string() + ": "), std::string::npos)
        << enabled.error();

    Autostart other;
    // A desktop entry is read line by line, so a line break in the container's path could end the
    // Exec line early.
    const auto odd = other.forWidget("/srv/new\nline");
    auto refused = odd.enable();
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("cannot write " + odd.userFile()->string() + ": "),
              std::string::npos)
        << refused.error();
    EXPECT_NE(refused.error().find("control character"), std::string::npos) << refused.error();
    // The refusal comes before the first change on disk: not even the directory was made.
    EXPECT_FALSE(std::filesystem::exists(*other.directories.user));

    // A directory under the entry's name cannot be removed as a file.
    Autostart blocked;
    const auto stuck = blocked.forWidget();
    // The file inside matters: std::filesystem::remove deletes an empty directory but fails on one
    // with contents.
    blocked.put(*stuck.userFile() / "inside", "");
    auto removed = stuck.disable();
    ASSERT_FALSE(removed);
    EXPECT_NE(removed.error().find("cannot remove " + stuck.userFile()->string() + ": "),
              std::string::npos)
        << removed.error();

    const StartAtLogin homeless(AutostartDirectories{std::nullopt, {}},
                                AutostartEntry{"/bin/tavrin-widget", "id", "W", {}});
    EXPECT_FALSE(homeless.enabled());
    auto nowhere = homeless.enable();
    ASSERT_FALSE(nowhere);
    EXPECT_NE(nowhere.error().find("neither XDG_CONFIG_HOME nor HOME"), std::string::npos);
}

TEST(StartAtLogin, directories_follow_the_base_directory_variables)
{
    // Relative paths are ignored, so "relative::/z" leaves /z alone. An empty XDG_CONFIG_DIRS
    // counts as unset and gives /etc/xdg. Without a usable XDG_CONFIG_HOME or HOME there is no
    // user directory.
    const struct {
        const char* configHome;
        const char* home;
        const char* configDirs;
        std::optional<std::filesystem::path> user;
        std::vector<std::filesystem::path> system;
    } cases[] = {
        {"/c", "/h", "/x:/y", "/c/autostart", {"/x/autostart", "/y/autostart"}},
        {nullptr, "/h", nullptr, "/h/.config/autostart", {"/etc/xdg/autostart"}},
        {"relative", "/h", "", "/h/.config/autostart", {"/etc/xdg/autostart"}},
        {nullptr, nullptr, "relative::/z", std::nullopt, {"/z/autostart"}},
    };
    for (const auto& c : cases) {
        ScopedEnvironmentVariable configHome("XDG_CONFIG_HOME", c.configHome);
        ScopedEnvironmentVariable home("HOME", c.home);
        ScopedEnvironmentVariable configDirs("XDG_CONFIG_DIRS", c.configDirs);
        const auto directories = AutostartDirectories::fromEnvironment();
        EXPECT_EQ(directories.user, c.user) << c.configHome;
        EXPECT_EQ(directories.system, c.system) << c.configDirs;
    }
}
