#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace tavrin::host {

// One widget per family and container: the first to start owns a bus name
// made from `identity` and answers "Present" by coming forward; a later one
// learns that the widget is already shown and asks it to come forward.
// Without a session bus nothing is enforced.
class SingleInstance {
public:
    // Null when another process already shows the widget (it has been asked
    // to come forward).
    static std::unique_ptr<SingleInstance> claim(std::string_view identity,
                                                 std::function<void()> present);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

private:
    struct Registration;
    explicit SingleInstance(std::unique_ptr<Registration> registration);
    std::unique_ptr<Registration> m_registration;
};

} // namespace tavrin::host
