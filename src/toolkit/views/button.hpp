#pragma once

#include "core/appintents/button_action.hpp"
#include "toolkit/views/view.hpp"

namespace tavrin::ui {

// A press on the label's frame runs `action`; with the plain style only the
// label is drawn, at the label's size and place.
class Button : public View {
public:
    Button(ButtonAction action, View label);
};

} // namespace tavrin::ui
