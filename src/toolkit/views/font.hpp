#pragma once

#include <string_view>

namespace tavrin::ui {

// A font as views ask for it: the system face at an exact size in points.
struct Font {
    enum class Weight { light, regular, medium, semibold, bold, heavy };
    // `standard` is the platform's default design (`default` is a C++ keyword).
    enum class Design { standard, rounded };

    double size = 13;
    Weight weight = Weight::regular;
    Design design = Design::standard;
    // Digits of equal advance, through the face's "tnum" feature.
    bool monospacedDigit = false;

    static constexpr Font system(double size, Weight weight = Weight::regular,
                                 Design design = Design::standard)
    {
        return Font{size, weight, design, false};
    }

    constexpr Font withMonospacedDigit() const
    {
        Font font = *this;
        font.monospacedDigit = true;
        return font;
    }

    friend constexpr bool operator==(const Font&, const Font&) = default;
};

// The CSS-style numeric weight (400 regular, 700 bold) that font matching uses.
constexpr int numericWeight(Font::Weight weight)
{
    switch (weight) {
    case Font::Weight::light:
        return 300;
    case Font::Weight::regular:
        return 400;
    case Font::Weight::medium:
        return 500;
    case Font::Weight::semibold:
        return 600;
    case Font::Weight::bold:
        return 700;
    case Font::Weight::heavy:
        return 800;
    }
    return 400;
}

std::string_view toString(Font::Weight weight);
std::string_view toString(Font::Design design);

} // namespace tavrin::ui
