#pragma once

#include "core/model/pending_widget_action.hpp"
#include "core/model/widget_snapshot.hpp"

#include <span>

namespace tavrin {

// The snapshot as it looks once the parked presses of its day are applied, in
// the order given. Presses of another day or naming no habit are skipped; the
// total ends clamped to 0...due and is copied to the first column marked today.
// Linear in the number of habits plus presses.
WidgetSnapshot applyingPendingActions(WidgetSnapshot snapshot,
                                      std::span<const PendingWidgetAction> actions);

} // namespace tavrin
