/*
 * Runs the built widget program as a separate process and checks its exit status and output. Some
 * tests copy it into a bundle elsewhere, with a changed Info.plist, to see that it finds its
 * settings and helper programs relative to itself. Commands that draw or host are checked against
 * small scripts put in the helpers' place, which show the arguments they were given.
 */
#include "core/foundation/file_reading.hpp"
#include "support/process_result.hpp"
#include "support/temporary_directory.hpp"

#include <filesystem>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::testing;

namespace {

// A copy of the built bundle somewhere else, with its own Info.plist.
std::filesystem::path copyBundle(const TemporaryDirectory& directory, const std::string& appGroup)
{
    // The space in the name shows up any path that is not passed on as one piece.
    auto bundle = directory / "copied bundle";
    std::filesystem::create_directories(bundle / "bin");
    std::filesystem::copy_file(widgetProgram(), bundle / "bin/tavrin-widget");
    auto plist = *readRegularFile(TAVRIN_BUNDLE_DIR "/Info.plist");
    // Finds the key, then the first <string> after it; adding 8, the length of that tag, gives the
    // start of the value. The text up to </string> is replaced, and the rest of the file stays as
    // built.
    auto key = plist.find("<key>QuorletAppGroup</key>");
    auto start = plist.find("<string>", key) + 8;
    plist.replace(start, plist.find("</string>", start) - start, appGroup);
    directory.write("copied bundle/Info.plist", plist);
    return bundle;
}

} // namespace

TEST(TavrinWidgetMain, version_names_the_default_app_group_and_the_log_subsystem)
{
    auto result = runProcess(widgetProgram(), {"--version"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput, std::string("tavrin-widget ") + TAVRIN_VERSION +
                                         "\ndefault app group: " + TAVRIN_DEFAULT_APP_GROUP +
                                         "\nlog subsystem: " + TAVRIN_APP_BUNDLE_IDENTIFIER + "\n");
}

TEST(TavrinWidgetMain, help_lists_the_commands_and_an_unknown_one_is_a_usage_error)
{
    auto help = runProcess(widgetProgram(), {"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    // Two spaces before and one after match a command at its place in the list, not the same word
    // within a sentence.
    for (const char* command : {"check", "render", "inspect", "gallery", "host"})
        EXPECT_NE(help.standardOutput.find(std::string("  ") + command + " "), std::string::npos)
            << command;
    EXPECT_EQ(runProcess(widgetProgram(), {"frobnicate"}).exitStatus, 2);
    // No command at all is a usage error too, with the same status 2.
    EXPECT_EQ(runProcess(widgetProgram(), {}).exitStatus, 2);
}

TEST(TavrinWidgetMain, a_copied_bundle_reads_the_app_group_from_its_own_info_plist)
{
    TemporaryDirectory directory;
    auto bundle = copyBundle(directory, "group.copied.test");
    // The snapshot goes into a directory named after the copied bundle's group, so it is found
    // only if the group comes from the changed Info.plist.
    directory.write("data/group.copied.test/widget-snapshot.json",
                    *readRegularFile(TAVRIN_SOURCE_DIR "/data/example-snapshot.json"));

    auto result = runProcess((bundle / "bin/tavrin-widget").string(), {"check"},
                             {"XDG_DATA_HOME=" + (directory / "data").string()});
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_TRUE(result.standardOutput.starts_with("day 20150,"));

    // The same bundle with a data directory that holds nothing: the check fails, and the message
    // has to name the group it looked for.
    result = runProcess((bundle / "bin/tavrin-widget").string(), {"check"},
                        {"XDG_DATA_HOME=" + (directory / "elsewhere").string()});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.standardError.find("\"group.copied.test\""), std::string::npos)
        << result.standardError;
}

TEST(TavrinWidgetMain,
     drawing_and_host_commands_run_the_bundles_program_for_them_with_the_same_arguments)
{
    TemporaryDirectory directory;
    auto bundle = copyBundle(directory, "group.copied.test");
    auto program = bundle / "bin/tavrin-widget";

    // The copy has a bin directory but no libexec yet, so the command fails with 2 and names the
    // program it could not run.
    auto missing = runProcess(program.string(), {"render", "--family", "small"});
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_NE(missing.standardError.find("libexec/tavrin-widget-ui"), std::string::npos)
        << missing.standardError;

    for (const char* name : {"tavrin-widget-ui", "tavrin-widget-host"}) {
        // The script prints its own name and its arguments, then exits with 7, a status that tells
        // its exit apart from the program's own 0 and 2.
        auto standIn =
            directory.write(std::string("copied bundle/libexec/") + name,
                            std::string("#!/bin/sh\necho ") + name + " \"$@\"\nexit 7\n");
        // A file just written is not executable, and the program could not start it.
        std::filesystem::permissions(standIn, std::filesystem::perms::owner_all);
    }
    const std::pair<const char*, const char*> cases[] = {
        {"render", "tavrin-widget-ui"},
        {"inspect", "tavrin-widget-ui"},
        {"gallery", "tavrin-widget-ui"},
        {"host", "tavrin-widget-host"},
    };
    for (const auto& [command, runner] : cases) {
        auto result =
            runProcess(program.string(), {command, "--family", "small", "--out", "a b.png"});
        // The helper's status has to come back unchanged as the program's own.
        EXPECT_EQ(result.exitStatus, 7);
        // The command itself is handed on as the first argument, so render gives "tavrin-widget-ui
        // render --family small --out a b.png".
        EXPECT_EQ(result.standardOutput,
                  std::string(runner) + " " + command + " --family small --out a b.png\n");
    }
}
