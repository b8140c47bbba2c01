#pragma once

namespace tavrin {

// What a run hands back to the intent system: here never a value, a dialog or
// a view, only that the run ended.
struct IntentResult {
    static IntentResult result() { return {}; }

    friend bool operator==(const IntentResult&, const IntentResult&) = default;
};

} // namespace tavrin
