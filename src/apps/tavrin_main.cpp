// tavrin: the main application's command line, which owns the habits.

#include "app/commands/app_dispatch.hpp"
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
    // The weekday initials of the snapshot follow the user's language.
    std::setlocale(LC_TIME, "");
    tavrin::WidgetCenter::shared().setReloadSink(tavrin::sendReloadSignal);
    try {
        std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
        return tavrin::app::runTavrin(arguments, TAVRIN_VERSION);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tavrin: %s\n", error.what());
        return tavrin::exitSystemFailure;
    }
}
