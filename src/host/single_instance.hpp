#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin::host {

// One widget per family and container: the first to start owns a bus name
// made from `identity` and answers "Present" by showing itself and "Focus" by
// taking the keyboard; a later one learns that the widget is already shown
// and asks it for one of them. Without a session bus nothing is enforced.
class SingleInstance {
public:
    struct Requests {
        std::function<void()> present;
        // With the startup or activation id of the start that asked, if any.
        std::function<void(const std::string&)> focus;
    };

    // Null when another process already shows the widget: it has been asked
    // to show itself, or to take the keyboard with `focusWith` when that is
    // set.
    static std::unique_ptr<SingleInstance> claim(std::string_view identity, Requests requests,
                                                 std::optional<std::string> focusWith = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

private:
    struct Registration;
    explicit SingleInstance(std::unique_ptr<Registration> registration);
    std::unique_ptr<Registration> m_registration;
};

} // namespace tavrin::host
