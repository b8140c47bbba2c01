/*
 * Drives retryOnInterrupt with a scripted call and checks both the final answer and how often the
 * call was made.
 */
#include "core/foundation/retry_on_interrupt.hpp"

#include <cerrno>
#include <gtest/gtest.h>
#include <vector>

using namespace tavrin;

namespace {

// A call that fails with each errno value of `failures` in turn, then succeeds
// with 5.
struct ScriptedCall {
    std::vector<int> failures;
    std::size_t calls = 0;

    long operator()()
    {
        if (calls < failures.size()) {
            errno = failures[calls++];
            return -1;
        }
        ++calls;
        return 5;
    }
};

} // namespace

TEST(RetryOnInterrupt, repeats_an_interrupted_call_and_returns_any_other_answer_at_once)
{
    struct Case {
        std::vector<int> failures;
        long result;
        std::size_t calls;
    };
    // EAGAIN ends the run after one call, so the EINTR behind it is not reached; EINTR then EIO
    // takes two.
    const Case cases[] = {
        {{}, 5, 1},
        {{EINTR, EINTR}, 5, 3},
        {{EAGAIN, EINTR}, -1, 1},
        {{EINTR, EIO}, -1, 2},
    };
    for (const auto& c : cases) {
        ScriptedCall call{c.failures};
        EXPECT_EQ(retryOnInterrupt(call), c.result);
        // The count is read from the test's own object, so retryOnInterrupt must work on that
        // object and not on a copy.
        EXPECT_EQ(call.calls, c.calls);
    }
}
