#pragma once

#include <cstdint>
#include <string>

namespace tavrin {

enum class Appearance { light, dark };

// A colour as views hold it: a fixed sRGB value or a (light, dark) pair, with an
// opacity. It is resolved for an appearance only when it is drawn, so a change
// of appearance needs no rebuild of the views.
class Color {
public:
    constexpr Color() = default;

    static constexpr Color srgb(std::uint32_t rgb) { return Color{rgb, rgb, 1.0}; }
    static constexpr Color dynamic(std::uint32_t light, std::uint32_t dark)
    {
        return Color{light, dark, 1.0};
    }
    static constexpr Color clear() { return Color{0, 0, 0.0}; }

    constexpr Color opacity(double factor) const
    {
        return Color{m_light, m_dark, m_opacity * factor};
    }

    // 0xRRGGBB for the appearance.
    constexpr std::uint32_t resolved(Appearance appearance) const
    {
        return appearance == Appearance::dark ? m_dark : m_light;
    }
    constexpr double alpha() const { return m_opacity; }

    friend constexpr bool operator==(const Color&, const Color&) = default;

private:
    constexpr Color(std::uint32_t light, std::uint32_t dark, double opacity)
        : m_light(light)
        , m_dark(dark)
        , m_opacity(opacity)
    {
    }

    std::uint32_t m_light = 0;
    std::uint32_t m_dark = 0;
    double m_opacity = 0.0;
};

// "#RRGGBB" in upper-case hexadecimal digits.
std::string hexString(std::uint32_t rgb);

} // namespace tavrin
