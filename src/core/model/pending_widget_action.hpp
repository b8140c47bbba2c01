#pragma once

#include "core/foundation/date.hpp"
#include "core/foundation/uuid.hpp"

#include <cstdint>

namespace tavrin {

// One parked press, waiting in the queue for the main application.
struct PendingWidgetAction {
    enum class Kind { primary }; // the habit control's main action; written "primary"

    UUID id;              // fresh per press; also names the press's file
    UUID habitID;         // the pressed habit's id
    std::int64_t day = 0; // the snapshot day the press was made on
    Kind kind = Kind::primary;
    Date requestedAt; // written and read back in whole seconds

    friend bool operator==(const PendingWidgetAction&, const PendingWidgetAction&) = default;
};

} // namespace tavrin
