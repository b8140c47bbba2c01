#pragma once

#include <string>

namespace tavrin::app {

// Why the store could not do what was asked: one line naming the place and
// the reason ("/home/a/.local/share/tavrin/habits.sqlite3: database is locked").
struct StoreFailure {
    std::string description;
};

} // namespace tavrin::app
