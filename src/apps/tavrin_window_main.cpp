// tavrin-window: the main application's window, which `tavrin open` runs in
// place of itself.

#include "app/window/window_application.hpp"
#include "core/foundation/exit_status.hpp"
#include "core/widgetkit/reload_signal_emitter.hpp"
#include "core/widgetkit/widget_center.hpp"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Takes the locale from the environment before any window code runs.
    std::setlocale(LC_ALL, "");
    tavrin::WidgetCenter::shared().setReloadSink(tavrin::sendReloadSignal);
    // An exception that gets this far becomes a message and an exit status instead of ending the
    // process in std::terminate.
    try {
        std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
        return tavrin::app::runWindowApplication(arguments);
    } catch (const std::exception& error) {
        // Names the command the user typed, not this program.
        std::fprintf(stderr, "tavrin open: %s\n", error.what());
        return tavrin::exitSystemFailure;
    }
}
