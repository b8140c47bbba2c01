#pragma once

#include "toolkit/views/alignment.hpp"
#include "toolkit/views/view.hpp"

#include <vector>

namespace tavrin::ui {

// Spacing a stack puts between neighbours when none is given.
inline constexpr double defaultSpacing = 8;

// Children side by side, leading to trailing, aligned across by `alignment`.
class HStack : public View {
public:
    HStack(VerticalAlignment alignment, double spacing, std::vector<View> children);
    explicit HStack(std::vector<View> children);
};

// Children top to bottom, aligned across by `alignment`.
class VStack : public View {
public:
    VStack(HorizontalAlignment alignment, double spacing, std::vector<View> children);
    explicit VStack(std::vector<View> children);
};

// Children on top of one another, later ones in front.
class ZStack : public View {
public:
    ZStack(Alignment alignment, std::vector<View> children);
    explicit ZStack(std::vector<View> children);
};

} // namespace tavrin::ui
