#pragma once

#include <string>
#include <vector>

namespace tavrin::testing {

struct ProcessResult {
    int exitStatus = -1; // -1 when the process did not exit normally
    std::string standardOutput;
    std::string standardError;
};

// Runs `program` with `arguments` and waits for it, collecting both outputs.
// `environment` entries ("NAME=value") are set on top of this process's own.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {});

// An environment in which no session bus can be reached: reloads go nowhere
// and no test disturbs a desktop's widgets.
inline const std::vector<std::string> noSessionBus = {
    "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus", "XDG_RUNTIME_DIR=/nonexistent"};

// The bundle's tavrin-widget from the build tree.
std::string widgetProgram();

} // namespace tavrin::testing
