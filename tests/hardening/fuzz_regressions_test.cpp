/*
 * Replays stored inputs through the fuzzers' own property checks, so that the ordinary test run
 * covers them without a fuzzer. The table of targets links a directory name to a check function,
 * and both tests walk that table. The first feeds each target its seeds and kept regressions; the
 * second feeds the JSON test suite to the targets that read JSON.
 */
#include "fuzz/properties.hpp"

#include "core/foundation/file_reading.hpp"
#include "hardening/example_facts.hpp"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tavrin;
using tavrin::testing::jsonTestSuite;

namespace {

const std::filesystem::path fuzzDirectory = TAVRIN_SOURCE_DIR "/fuzz";

// The name doubles as the directory name under seeds and regressions, so a new row needs a seeds
// directory called the same.
struct Target {
    const char* name;
    // Returns no value when the input holds the property, which is why the tests compare the
    // result with nullopt.
    fuzzing::Violation (*check)(std::string_view input);
    bool readsJson;
};

const Target targets[] = {
    {"snapshot_decoder", &fuzzing::checkSnapshotDecoding, true},
    {"pending_action_decoder", &fuzzing::checkPendingActionDecoding, true},
    {"date_reader", &fuzzing::checkDateReading, false},
    {"info_plist_reader", &fuzzing::checkInfoPlistReading, false},
    {"hostile_translation", &fuzzing::checkHostileTranslation, false},
};

// Every file of the directories that exist, by path.
std::vector<std::filesystem::path>
inputsIn(std::initializer_list<std::filesystem::path> directories)
{
    // A directory that does not exist adds nothing and raises no error, so callers have to check
    // for themselves that they got any input.
    std::vector<std::filesystem::path> inputs;
    for (auto& directory : directories)
        if (std::filesystem::is_directory(directory))
            for (auto& entry : std::filesystem::directory_iterator(directory))
                inputs.push_back(entry.path());
    return inputs;
}

} // namespace

// The crashes the fuzzers found, kept once fixed, and the seeds they start from.
TEST(FuzzRegressions, every_kept_input_holds_its_fuzzers_property)
{
    std::size_t regressions = 0;
    for (auto& target : targets) {
        auto seeds = inputsIn({fuzzDirectory / "seeds" / target.name});
        auto kept = inputsIn({fuzzDirectory / "regressions" / target.name});
        // Catches a misspelt or moved directory, which inputsIn would report as an empty list and
        // the loop below would pass without testing anything.
        EXPECT_FALSE(seeds.empty()) << target.name;
        // Counted over all targets, because a single target may have no regressions yet. The check
        // after the loop asks for at least one in total.
        regressions += kept.size();
        seeds.insert(seeds.end(), kept.begin(), kept.end());
        for (auto& input : seeds) {
            auto bytes = readRegularFile(input);
            ASSERT_TRUE(bytes) << input;
            EXPECT_EQ(target.check(*bytes), std::nullopt) << input;
        }
    }
    EXPECT_GT(regressions, 0u);
}

TEST(FuzzRegressions, every_json_test_suite_file_holds_the_decoders_properties)
{
    auto inputs = inputsIn({jsonTestSuite});
    // A missing suite gives an empty list, and the loops would then pass without running. The
    // floor of 300 turns that into a failure.
    ASSERT_GE(inputs.size(), 300u);
    for (auto& target : targets) {
        if (!target.readsJson)
            continue;
        for (auto& input : inputs)
            EXPECT_EQ(target.check(*readRegularFile(input)), std::nullopt)
                << target.name << ": " << input;
    }
}
