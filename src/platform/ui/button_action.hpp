#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tavrin::ui {

// What a button runs, as a value: the intent's type name and its parameters, so
// the view tree can be inspected, and a callback the host calls on a press.
struct ButtonAction {
    using ParameterValue = std::variant<std::string, std::int64_t>;

    std::string intentName;
    std::vector<std::pair<std::string, ParameterValue>> parameters;
    std::function<void()> perform;
};

} // namespace tavrin::ui
