#pragma once

#include "app/window/habit_editing.hpp"

#include <functional>
#include <gtk/gtk.h>
#include <string_view>

namespace tavrin::app {

// Stores the draft, or says why not; the form stays open on a refusal.
using DraftSubmission = std::function<Result<void, EditingFailure>(const HabitDraft&)>;

// The Add and Edit form as a modal dialog: Enter submits, Escape cancels.
// Returns once the draft was stored or the form was cancelled.
void runHabitForm(GtkWindow* parent, std::string_view title, const HabitDraft& draft,
                  const DraftSubmission& submit);

} // namespace tavrin::app
