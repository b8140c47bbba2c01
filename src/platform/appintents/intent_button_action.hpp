#pragma once

#include "platform/appintents/app_intent.hpp"
#include "platform/ui/button_action.hpp"

#include <string>
#include <utility>

namespace tavrin {

// The toolkit's button bound to an intent: a press runs the intent's `perform`
// with the values the control set, without waiting for it.
template <AppIntent Intent>
ui::ButtonAction intentButtonAction(Intent intent)
{
    ui::ButtonAction action;
    action.intentName = std::string(Intent::typeName);
    action.parameters = intent.parameterValues();
    action.perform = [intent = std::move(intent)] { (void)intent.perform(); };
    return action;
}

} // namespace tavrin
