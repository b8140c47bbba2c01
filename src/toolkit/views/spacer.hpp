#pragma once

#include "toolkit/views/view.hpp"

#include <optional>

namespace tavrin::ui {

// In a stack, takes the length the other children leave along the stack's
// axis, at least `minLength` (unset: the default spacing), and nothing across.
class Spacer : public View {
public:
    explicit Spacer(std::optional<double> minLength = std::nullopt);
};

// A thin line across the enclosing stack's axis (horizontal outside a stack).
class Divider : public View {
public:
    Divider();
};

// The line colour of a divider.
inline constexpr Color separatorColor = Color::dynamic(0xD4D4D8, 0x3F3F46);

} // namespace tavrin::ui
