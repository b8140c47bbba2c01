/*
 * Checks the autostart entry that starts a widget's host again with the same family, container and
 * place. Most tests build an entry with entryFor, turn it into text and read that back with GLib,
 * so writing and reading are compared through an independent parser. Others pin exact strings: the
 * quoting of one argument, the reasons for a refusal, the argument list and the file name. The
 * last one hands the written files to desktop-file-validate where it is installed.
 */
#include "host/autostart_entry.hpp"

#include "support/process_result.hpp"
#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>

#include <glib.h>

#include <regex>

using namespace tavrin;
using namespace tavrin::host;
using tavrin::testing::runProcess;
using tavrin::testing::TemporaryDirectory;

namespace {

constexpr const char* id = "app.tavrin.Tavrin.Widget";
// The space means the command itself needs its quotes in Exec, while TryExec must give back the
// bare path.
const std::filesystem::path command = "/opt/tavrin widget/bin/tavrin-widget";

// Containers whose paths a shell, a launcher or the file's own escaping
// would each take apart if the quoting were wrong.
const char* const awkwardContainers[] = {
    "/home/me/My Habits",
    "/tmp/it's \"quoted\"",
    "/tmp/$HOME and `date` and $(id)",
    "/tmp/back\\slash\\\\double\\",
    "/tmp/100% done %f %u %%",
    "/tmp/ünïcødé ✓ 習慣",
    "/tmp/semi;colon&amp|pipe>out<in*glob?#hash=sign[group]~",
    "/tmp/ leading and trailing ",
};

// Leaves the monitor's name unset; tests that need one build a StartedWidget themselves.
AutostartEntry entryFor(std::optional<std::string> container,
                        WidgetFamily family = WidgetFamily::systemMedium,
                        std::optional<ScreenPoint> position = std::nullopt)
{
    return {command, id, "Tavrin Widget (medium)",
            StartedWidget{family, std::move(container), std::nullopt, position}};
}

struct ParsedEntry {
    // The arguments after unquoting, command first. Stays empty when Exec or TryExec is missing,
    // which then fails the caller's comparison.
    std::vector<std::string> exec;
    std::string tryExec;
    bool hidden = false;
};

// The entry read as a launcher reads it: GLib's key file, its %% (the one
// field code an entry of ours may hold), then its shell-like quoting.
ParsedEntry parsed(const std::string& text)
{
    ParsedEntry result;
    GKeyFile* keys = g_key_file_new();
    // EXPECT rather than ASSERT, because an ASSERT returns without a value and this function has
    // to return one.
    EXPECT_TRUE(g_key_file_load_from_data(keys, text.data(), text.size(), G_KEY_FILE_NONE, nullptr))
        << text;
    // Reading the string undoes the outer layer of escaping, so "\\$HOME" in the file arrives here
    // as "\$HOME", and the shell parser below takes off the last backslash.
    gchar* exec = g_key_file_get_string(keys, "Desktop Entry", "Exec", nullptr);
    gchar* tryExec = g_key_file_get_string(keys, "Desktop Entry", "TryExec", nullptr);
    result.hidden = g_key_file_get_boolean(keys, "Desktop Entry", "Hidden", nullptr);
    if (exec && tryExec) {
        // Comes after the key file's unescaping and before the split into arguments. Pairs are
        // replaced from left to right, so the "%%%%" written for a literal "%%" comes back as
        // "%%".
        const std::string expanded = std::regex_replace(exec, std::regex("%%"), "%");
        gchar** argv = nullptr;
        EXPECT_TRUE(g_shell_parse_argv(expanded.c_str(), nullptr, &argv, nullptr)) << exec;
        // A failed parse leaves argv null; the loop then does nothing, and g_strfreev accepts
        // null.
        for (gchar** argument = argv; argument && *argument; ++argument)
            result.exec.emplace_back(*argument);
        g_strfreev(argv);
        result.tryExec = tryExec;
    }
    g_free(exec);
    g_free(tryExec);
    g_key_file_free(keys);
    return result;
}

} // namespace

TEST(AutostartEntry, awkward_container_paths_reach_the_host_as_given)
{
    for (const char* container : awkwardContainers) {
        auto text = autostartEntryText(entryFor(container), AutostartVisibility::shown);
        ASSERT_TRUE(text) << container << ": " << text.error();
        const auto entry = parsed(*text);
        // The whole list is compared, so a path split at a space or expanded by the shell would
        // show up as extra or changed arguments.
        const std::vector<std::string> expected = {command.string(), "host",        "--family",
                                                   "medium",         "--container", container};
        EXPECT_EQ(entry.exec, expected) << *text;
        EXPECT_EQ(entry.tryExec, command.string());
        EXPECT_FALSE(entry.hidden);
    }
}

TEST(AutostartEntry, each_argument_is_quoted_then_escaped_as_a_string)
{
    // The value as it stands in the file: the quoting's backslash, then the
    // string's escaping doubles every backslash.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", R"("plain")"},
        {"two words", R"("two words")"},
        {"$HOME", R"("\\$HOME")"},
        {"`id`", R"("\\`id\\`")"},
        {"say \"hi\"", R"("say \\"hi\\"")"},
        {"a\\b", R"("a\\\\b")"},
        {"100%", R"("100%%")"},
        {"", R"("")"},
    };
    // The backslash case passes through both layers: a\b is quoted as a\\b, and the escaping
    // doubles that to four backslashes. An empty argument keeps its pair of quotes, as it would
    // otherwise vanish from the command line.
    for (const auto& [argument, expected] : cases)
        EXPECT_EQ(execArgument(argument), expected) << argument;
}

TEST(AutostartEntry, what_a_desktop_entry_cannot_hold_is_refused_with_the_reason)
{
    // Each reason is searched for within the error, not compared whole. The first and last also
    // pin how the offending bytes are shown, as \x and two hex digits, which keeps a raw newline
    // or broken UTF-8 out of the message.
    const std::pair<std::string, std::string> cases[] = {
        {"/tmp/new\nline", "\"/tmp/new\\x0aline\" holds a control character"},
        {"/tmp/tab\there", "holds a control character"},
        {"/tmp/carriage\rreturn", "holds a control character"},
        {"/tmp/delete\x7f", "holds a control character"},
        {"/tmp/latin1-\xe9t\xe9", "\"/tmp/latin1-\\xe9t\\xe9\" is not UTF-8"},
    };
    for (const auto& [container, reason] : cases) {
        auto text = autostartEntryText(entryFor(container), AutostartVisibility::shown);
        ASSERT_FALSE(text) << *text;
        EXPECT_NE(text.error().find(reason), std::string::npos) << text.error();
    }
    auto entry = entryFor(std::nullopt);
    // The command is held to the same rule as the container.
    entry.command = "/opt/odd\nplace/tavrin-widget";
    auto text = autostartEntryText(entry, AutostartVisibility::shown);
    ASSERT_FALSE(text);
    EXPECT_NE(text.error().find("/opt/odd\\x0aplace"), std::string::npos) << text.error();
}

TEST(AutostartEntry, carries_the_family_container_and_place_it_was_started_with)
{
    const struct {
        StartedWidget widget;
        std::vector<std::string> arguments;
    } cases[] = {
        {{WidgetFamily::systemSmall, std::nullopt, std::nullopt, std::nullopt},
         {"host", "--family", "small"}},
        {{WidgetFamily::systemLarge, "/srv/c", std::nullopt, ScreenPoint{-20, 40}},
         {"host", "--family", "large", "--container", "/srv/c", "--position", "-20,40"}},
        // The position counts from that monitor's corner, so the two go together.
        {{WidgetFamily::systemMedium, std::nullopt, "DP-2", ScreenPoint{30, 10}},
         {"host", "--family", "medium", "--output", "DP-2", "--position", "30,10"}},
    };
    // Unset parts leave out their option altogether rather than pass an empty value, and a
    // negative coordinate is written plainly, as in "-20,40".
    for (const auto& c : cases)
        EXPECT_EQ(hostArguments(c.widget), c.arguments);

    auto hidden = autostartEntryText(entryFor(std::nullopt), AutostartVisibility::hidden);
    ASSERT_TRUE(hidden);
    // The shown counterpart is checked with the awkward paths above. GLib also gives false for a
    // missing Hidden key, so that check does not tell an absent key from a false one.
    EXPECT_TRUE(parsed(*hidden).hidden);
}

TEST(AutostartEntry, one_file_name_for_each_widget_and_the_same_in_every_build)
{
    // Takes the position before the monitor, the reverse of StartedWidget's order, since more of
    // the calls could do without the monitor.
    const auto name = [](WidgetFamily family, std::optional<std::string> container,
                         std::optional<ScreenPoint> position = std::nullopt,
                         std::optional<std::string> output = std::nullopt) {
        return autostartFileName(
            id, StartedWidget{family, std::move(container), std::move(output), position});
    };
    EXPECT_EQ(name(WidgetFamily::systemSmall, std::nullopt),
              "app.tavrin.Tavrin.Widget-small.desktop");
    // A person's entries outlive the build that wrote them.
    EXPECT_EQ(name(WidgetFamily::systemMedium, "/home/me/habits"),
              "app.tavrin.Tavrin.Widget-medium-a07ed9ed.desktop");

    // One widget on another monitor is still the same widget.
    EXPECT_EQ(name(WidgetFamily::systemMedium, "/home/me/habits", ScreenPoint{5, 5}, "HDMI-1"),
              name(WidgetFamily::systemMedium, "/home/me/habits"));
    // Family and container both count towards the name. If either were left out, the entry of one
    // widget would overwrite that of another.
    EXPECT_NE(name(WidgetFamily::systemLarge, "/home/me/habits"),
              name(WidgetFamily::systemMedium, "/home/me/habits"));
    EXPECT_NE(name(WidgetFamily::systemMedium, "/home/me/other"),
              name(WidgetFamily::systemMedium, "/home/me/habits"));
    EXPECT_NE(name(WidgetFamily::systemMedium, "/home/me/habits"),
              name(WidgetFamily::systemMedium, std::nullopt));
    // regex_match must cover the whole name, so a space, slash or non-ASCII letter carried over
    // from the path fails.
    const std::regex safe("[A-Za-z0-9.-]+\\.desktop");
    for (const char* container : awkwardContainers)
        EXPECT_TRUE(std::regex_match(name(WidgetFamily::systemMedium, container), safe))
            << container;
}

TEST(AutostartEntry, desktop_file_validate_accepts_written_entries)
{
    gchar* found = g_find_program_in_path("desktop-file-validate");
    if (!found)
        GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    const std::string validator = found;
    // The path came from GLib's allocator and is freed with g_free once copied; when the program
    // is not found there is nothing to free.
    g_free(found);
    TemporaryDirectory directory;
    int index = 0;
    for (const char* container : awkwardContainers)
        for (auto visibility : {AutostartVisibility::shown, AutostartVisibility::hidden}) {
            auto text = autostartEntryText(
                entryFor(container, WidgetFamily::systemMedium, ScreenPoint{10, -3}), visibility);
            ASSERT_TRUE(text);
            // Eight containers in two visibilities make sixteen files, 0.desktop to 15.desktop.
            // The validator expects that extension.
            const auto file = directory.write(std::to_string(index++) + ".desktop", *text);
            const auto result = runProcess(validator, {file.string()});
            EXPECT_EQ(result.exitStatus, 0) << *text << result.standardOutput;
            // Warnings can come with an exit status of 0, so the output has to be empty as well.
            EXPECT_EQ(result.standardOutput + result.standardError, "") << *text;
        }
}
