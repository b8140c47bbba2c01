#pragma once

#include "core/appintents/button_action.hpp"
#include "core/appintents/intent_result.hpp"
#include "core/foundation/file_manager.hpp"

#include <future>
#include <vector>

namespace tavrin {

// Runs a control's action the way the intent system does: it builds the intent
// the action names without arguments, sets the parameter values the control
// set, and performs it, off the calling thread, against the container this
// host shows. The runs in flight are kept, so that closing the window waits
// for them and loses no press.
class IntentRunner {
public:
    explicit IntentRunner(FileManager fileManager);
    ~IntentRunner();
    IntentRunner(const IntentRunner&) = delete;
    IntentRunner& operator=(const IntentRunner&) = delete;

    // Whether the action named an intent this host knows; returns at once.
    bool run(const ButtonAction& action);
    void waitForRuns();

private:
    FileManager m_fileManager;
    std::vector<std::future<IntentResult>> m_runs;
};

} // namespace tavrin
