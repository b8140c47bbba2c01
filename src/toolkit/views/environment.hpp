#pragma once

#include "core/foundation/color.hpp"
#include "core/widgetkit/widget_family.hpp"
#include "toolkit/views/alignment.hpp"
#include "toolkit/views/font.hpp"

#include <memory>
#include <optional>
#include <typeindex>
#include <typeinfo>

namespace tavrin::ui {

// How a button draws around its label.
enum class ButtonStyleKind { automatic, plain };

// The platform's plain style: only the label is drawn.
struct PlainButtonStyle {};

struct Strikethrough {
    bool active = false;
    // Unset: the text's own colour.
    std::optional<Color> color = std::nullopt;

    friend bool operator==(const Strikethrough&, const Strikethrough&) = default;
};

// The label colour the platform uses when no foreground style is set.
inline constexpr Color primaryForeground = Color::dynamic(0x000000, 0xFFFFFF);

// A value of the program's own that flows down the tree like the toolkit's,
// found by a key type that names the value's type as `Value`; the nearest one
// set for a key hides those further out.
struct CustomEnvironmentValue {
    std::type_index key;
    std::shared_ptr<const void> value;
    std::shared_ptr<const CustomEnvironmentValue> outer;
};

// Values that flow from a modifier down to every view below it until a nearer
// modifier sets them again.
struct Environment {
    Font font;
    Color foregroundStyle = primaryForeground;
    bool monospacedDigit = false;
    Strikethrough strikethrough;
    // Unset: as many lines as the text needs.
    std::optional<int> lineLimit = std::nullopt;
    double minimumScaleFactor = 1.0;
    TextAlignment multilineTextAlignment = TextAlignment::leading;
    WidgetFamily widgetFamily = WidgetFamily::systemSmall;
    ButtonStyleKind buttonStyle = ButtonStyleKind::automatic;
    // Shared, so that copying an environment stays cheap.
    std::shared_ptr<const CustomEnvironmentValue> customValues;

    friend bool operator==(const Environment&, const Environment&) = default;
};

// The value set for `Key` nearest above, or null.
template <typename Key>
std::shared_ptr<const typename Key::Value> environmentValue(const Environment& environment)
{
    for (const auto* entry = environment.customValues.get(); entry; entry = entry->outer.get())
        if (entry->key == std::type_index(typeid(Key)))
            return std::static_pointer_cast<const typename Key::Value>(entry->value);
    return nullptr;
}

template <typename Key>
void setEnvironmentValue(Environment& environment, std::shared_ptr<const typename Key::Value> value)
{
    environment.customValues = std::make_shared<const CustomEnvironmentValue>(
        CustomEnvironmentValue{typeid(Key), std::move(value), environment.customValues});
}

} // namespace tavrin::ui
