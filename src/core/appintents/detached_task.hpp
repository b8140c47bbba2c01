#pragma once

#include <exception>
#include <functional>
#include <future>
#include <thread>
#include <type_traits>
#include <utility>

namespace tavrin {

// Runs `work` on a thread of its own and returns at once. Unlike std::async,
// dropping the future does not wait for the work, so a press handler can fire
// and forget while a caller that wants the outcome still can wait for it.
template <class Work> auto detachedTask(Work work) -> std::future<std::invoke_result_t<Work&>>
{
    using Result = std::invoke_result_t<Work&>;
    std::promise<Result> promise;
    auto future = promise.get_future();
    std::thread([work = std::move(work), promise = std::move(promise)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
                promise.set_value();
            } else {
                promise.set_value(work());
            }
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
    }).detach();
    return future;
}

} // namespace tavrin
