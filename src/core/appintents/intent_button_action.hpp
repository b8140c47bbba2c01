#pragma once

#include "core/appintents/app_intent.hpp"
#include "core/appintents/button_action.hpp"

#include <string>

namespace tavrin {

// The toolkit's button bound to an intent: the intent's name and the values the
// control set, from which the intent system builds the intent on a press.
template <AppIntent Intent> ButtonAction intentButtonAction(const Intent& intent)
{
    ButtonAction action;
    action.intentName = std::string(Intent::typeName);
    action.parameters = intent.parameterValues();
    return action;
}

} // namespace tavrin
