#pragma once

#include "core/foundation/date.hpp"
#include "core/model/widget_snapshot_coding.hpp"
#include "support/process_result.hpp"
#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tavrin::testing {

// The example snapshot of the repository, as the main application would write it.
inline WidgetSnapshot exampleSnapshot()
{
    std::ifstream file(TAVRIN_SOURCE_DIR "/data/example-snapshot.json", std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    auto snapshot = decodeWidgetSnapshot(contents.str());
    EXPECT_TRUE(snapshot.has_value());
    return snapshot.value_or(WidgetSnapshot{});
}

// A shared container for the drawing commands, and a place for their pictures.
class WidgetContainer {
public:
    void writeSnapshot(const WidgetSnapshot& snapshot) const
    {
        m_container.write("widget-snapshot.json", encodeWidgetSnapshot(snapshot));
    }

    const std::filesystem::path& path() const { return m_container.path(); }
    std::filesystem::path output(std::string_view name) const { return m_output / name; }

    // `tavrin-widget COMMAND --container DIR ARGUMENTS...`, in English unless
    // the environment says otherwise.
    ProcessResult run(std::vector<std::string> arguments,
                      std::vector<std::string> environment = {}) const
    {
        arguments.insert(arguments.begin() + 1, {"--container", m_container.path().string()});
        if (environment.empty())
            environment = {"LANGUAGE=en", "LC_ALL=en_US.UTF-8"};
        return runProcess(widgetProgram(), arguments, environment);
    }

    nlohmann::json inspect(std::vector<std::string> arguments,
                           std::vector<std::string> environment = {}) const
    {
        arguments.insert(arguments.begin(), "inspect");
        auto outcome = run(std::move(arguments), std::move(environment));
        EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
        return outcome.exitStatus == 0 ? nlohmann::json::parse(outcome.standardOutput)
                                       : nlohmann::json::object();
    }

private:
    TemporaryDirectory m_container;
    TemporaryDirectory m_output;
};

// An instant well before the example's validUntil.
inline const std::string exampleNow = "2025-03-01T08:15:00Z";

// The example snapshot, still valid at `exampleNow`.
inline WidgetSnapshot currentExample()
{
    WidgetSnapshot snapshot = exampleSnapshot();
    snapshot.validUntil = *parseInternetDate("2025-03-02T00:00:00Z");
    return snapshot;
}

} // namespace tavrin::testing
