#pragma once

#include "toolkit/views/view.hpp"

#include <string>

namespace tavrin::ui {

// A string shown as it is, in the environment's font and foreground style.
class Text : public View {
public:
    explicit Text(std::string content);
};

} // namespace tavrin::ui
