#pragma once

#include "core/foundation/date.hpp"
#include "core/model/widget_snapshot.hpp"

#include <string_view>
#include <utility>
#include <variant>

namespace tavrin {

// What an entry shows. Deliberately without equality: nothing compares entries.
class TavrinWidgetState {
public:
    struct Ready {
        WidgetSnapshot snapshot; // overlaid with the parked presses, or the sample
    };
    struct WaitingForApp {}; // no usable snapshot in the shared container
    struct Stale {};         // a snapshot was read, but the request came at or after its validUntil

    static TavrinWidgetState ready(WidgetSnapshot snapshot)
    {
        return TavrinWidgetState{Ready{std::move(snapshot)}};
    }
    static TavrinWidgetState waitingForApp() { return TavrinWidgetState{WaitingForApp{}}; }
    static TavrinWidgetState stale() { return TavrinWidgetState{Stale{}}; }

    bool isReady() const { return std::holds_alternative<Ready>(m_value); }
    bool isWaitingForApp() const { return std::holds_alternative<WaitingForApp>(m_value); }
    bool isStale() const { return std::holds_alternative<Stale>(m_value); }

    // The ready state's snapshot; null for the two message states.
    const WidgetSnapshot* snapshot() const
    {
        auto* ready = std::get_if<Ready>(&m_value);
        return ready ? &ready->snapshot : nullptr;
    }

    const std::variant<Ready, WaitingForApp, Stale>& value() const { return m_value; }

private:
    explicit TavrinWidgetState(std::variant<Ready, WaitingForApp, Stale> value)
        : m_value(std::move(value))
    {
    }

    std::variant<Ready, WaitingForApp, Stale> m_value;
};

// The case's name: "ready", "waitingForApp" or "stale".
inline std::string_view toString(const TavrinWidgetState& state)
{
    if (state.isReady())
        return "ready";
    return state.isWaitingForApp() ? "waitingForApp" : "stale";
}

// The unit the host renders.
struct TavrinWidgetEntry {
    Date date; // the instant of the request that built the entry
    TavrinWidgetState state;
};

} // namespace tavrin
