#pragma once

#include "core/appintents/localized_string_resource.hpp"

#include <optional>
#include <utility>

namespace tavrin {

enum class IntentParameterControlStyle { automatic, field, stepper, slider };
enum class IntentParameterInputConnectionBehavior {
    automatic,
    connectToPreviousIntentResult,
    never
};

// How the intent system presents a parameter; every setting starts at the
// system's default.
template <class Value> struct IntentParameterSettings {
    std::optional<LocalizedStringResource> description;
    std::optional<Value> defaultValue;
    IntentParameterControlStyle controlStyle = IntentParameterControlStyle::automatic;
    std::optional<std::pair<Value, Value>> inclusiveRange;
    std::optional<LocalizedStringResource> requestValueDialog;
    IntentParameterInputConnectionBehavior inputConnectionBehavior =
        IntentParameterInputConnectionBehavior::automatic;

    friend bool operator==(const IntentParameterSettings&,
                           const IntentParameterSettings&) = default;
};

// One value an intent runs with, set by the control that runs it or by the
// system after it built the intent without arguments.
template <class Value> class IntentParameter {
public:
    explicit IntentParameter(LocalizedStringResource title,
                             IntentParameterSettings<Value> settings = {})
        : m_title(std::move(title))
        , m_settings(std::move(settings))
    {
    }

    const LocalizedStringResource& title() const { return m_title; }
    const IntentParameterSettings<Value>& settings() const { return m_settings; }

    // None until a value is set (the default value, if any, counts as set).
    std::optional<Value> wrappedValue() const
    {
        return m_value ? m_value : m_settings.defaultValue;
    }
    void setWrappedValue(Value value) { m_value = std::move(value); }

private:
    LocalizedStringResource m_title;
    IntentParameterSettings<Value> m_settings;
    std::optional<Value> m_value;
};

} // namespace tavrin
