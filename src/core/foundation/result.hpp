#pragma once

#include "core/foundation/platform_error.hpp"

#include <concepts>
#include <tl/expected.hpp>
#include <type_traits>
#include <utility>

namespace tavrin {

namespace resultDetail {

// A plain value that a result holding `Value` compares with.
template <class Value, class Failure, class Other>
concept ComparableValue =
    !std::is_void_v<Value> && !std::is_base_of_v<tl::expected<Value, Failure>, Other> &&
    std::equality_comparable_with<Value, Other>;

} // namespace resultDetail

// What every step that can fail gives back: its value, or the reason it
// failed; `Result<void>` for a step that only succeeds or fails. The type
// itself is [[nodiscard]], so no caller drops a failure without saying so.
// A bare optional stays only where absence is the whole story.
template <class Value, class Failure = PlatformError>
class [[nodiscard]] Result : public tl::expected<Value, Failure> {
public:
    using tl::expected<Value, Failure>::expected;
    Result() = default;
    // What the library's own operations (map, and_then) give back.
    Result(tl::expected<Value, Failure> other)
        : tl::expected<Value, Failure>(std::move(other))
    {
    }

    // Equal when both hold equal values, or both equal failures. These take
    // the result as it is, so they are preferred to the library's own, which
    // C++20 finds ambiguous for a derived type.
    friend bool operator==(const Result& left, const Result& right)
    {
        if (left.has_value() != right.has_value())
            return false;
        if (!left.has_value())
            return left.error() == right.error();
        if constexpr (std::is_void_v<Value>)
            return true;
        else
            return *left == *right;
    }

    template <class Other>
    requires resultDetail::ComparableValue<Value, Failure, Other>
    friend bool operator==(const Result& left, const Other& right)
    {
        return left.has_value() && *left == right;
    }

    template <class Other>
    friend bool operator==(const Result& left, const tl::unexpected<Other>& right)
    {
        return !left.has_value() && left.error() == right.value();
    }
};

// The failure to return from a step: `return failed(platformError(errno));`.
template <class Failure> tl::unexpected<std::decay_t<Failure>> failed(Failure&& failure)
{
    return tl::unexpected<std::decay_t<Failure>>(std::forward<Failure>(failure));
}

} // namespace tavrin
