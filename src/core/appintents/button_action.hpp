#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tavrin {

// What a button runs, as a value: the intent's type name and the parameter
// values the control set. The view tree can be inspected with it, and the host
// hands it to the intent system on a press, which builds and runs the intent.
struct ButtonAction {
    using ParameterValue = std::variant<std::string, std::int64_t>;

    std::string intentName;
    std::vector<std::pair<std::string, ParameterValue>> parameters;

    friend bool operator==(const ButtonAction&, const ButtonAction&) = default;
};

} // namespace tavrin
