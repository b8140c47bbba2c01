#pragma once

#include <span>
#include <string_view>

namespace tavrin::cli {

// The bundle's programs. Each links only what its commands need: the headless
// one no drawing, windowing or locale library, the drawing one no windowing
// library.
enum class Program {
    headless,    // bin/tavrin-widget
    drawing,     // libexec/tavrin-widget-ui
    desktopHost, // libexec/tavrin-widget-host
};

// A command as `tavrin-widget --help` lists it, and the program that runs it.
struct CommandListing {
    std::string_view name;
    std::string_view summary;
    Program program;
};

// Every command, in the order `--help` lists them.
std::span<const CommandListing> commandTable();

const CommandListing* findListing(std::string_view name);

} // namespace tavrin::cli
