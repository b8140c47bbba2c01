#pragma once

#include <cerrno>

namespace tavrin {

// Makes a system call again while it fails with EINTR: a signal caught during
// a slow call interrupts it although nothing went wrong. `call` answers a
// negative value and sets errno when it fails, as read, write and getrandom
// do. Not for close, which Linux must not be asked to repeat.
template <class Call> auto retryOnInterrupt(Call&& call) -> decltype(call())
{
    for (;;) {
        auto result = call();
        if (!(result < 0 && errno == EINTR))
            return result;
    }
}

} // namespace tavrin
