#pragma once

#include <pango/pango.h>

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace tavrin::ui {

// Counts the texts set with Pango on this thread while it is open, by text,
// font, size and wrapping width, so a benchmark can tell how often each is
// shaped. Opening one inside another is refused by keeping the outer one.
class ShapingTally {
public:
    ShapingTally();
    ~ShapingTally();
    ShapingTally(const ShapingTally&) = delete;
    ShapingTally& operator=(const ShapingTally&) = delete;

    // Called with a layout whose text was just set, before it is measured or drawn.
    static void note(PangoLayout* layout);

    std::size_t settings() const { return m_settings; }
    std::size_t distinctSettings() const { return m_counts.size(); }
    // Texts set at more than one size, as fitting by trying scales does.
    std::size_t textsSetAtSeveralSizes() const;
    std::size_t settingsOfTextsAtSeveralSizes() const;

private:
    // Text, font family and weight, size and wrapping width in Pango units.
    using Key = std::tuple<std::string, std::string, int, int>;
    using TextInFont = std::pair<std::string, std::string>;

    std::map<TextInFont, std::set<int>> sizesByText() const;

    std::map<Key, std::size_t> m_counts;
    std::size_t m_settings = 0;
    bool m_open = false;
};

} // namespace tavrin::ui
