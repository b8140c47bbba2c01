#pragma once

#include "face/widget/tavrin_widget.hpp"

namespace tavrin {

// The program's entry type: what the host asks for its widgets. It holds
// exactly one.
struct TavrinWidgetBundle {
    TavrinWidget body() const { return TavrinWidget{}; }
};

// What the host reads when the program starts: the bundle's widget, configured.
inline TavrinWidgetConfiguration bundledConfiguration(const TavrinWidgetBundle& bundle = {})
{
    return bundle.body().body();
}

} // namespace tavrin
