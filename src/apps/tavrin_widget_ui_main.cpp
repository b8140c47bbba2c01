// tavrin-widget-ui: the commands that draw, run by tavrin-widget with the
// arguments it was given ("tavrin-widget-ui COMMAND [ARGUMENTS]").

#include "cli/drawing_commands/gallery_command.hpp"
#include "cli/drawing_commands/inspect_command.hpp"
#include "cli/drawing_commands/render_command.hpp"
#include "cli/framework/dispatch.hpp"

#include <algorithm>
#include <string>
#include <vector>

using namespace tavrin::cli;

namespace {

const Command* const drawingCommands[] = {
    &renderCommand(),
    &inspectCommand(),
    &galleryCommand(),
};

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    return dispatch(Program::drawing, drawingCommands, arguments);
}
