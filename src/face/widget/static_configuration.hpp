#pragma once

#include "core/widgetkit/timeline_provider.hpp"
#include "core/widgetkit/widget_family.hpp"
#include "toolkit/views/view.hpp"

#include <concepts>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tavrin {

// A text named by its key in the extension's string table; the host looks it
// up when it shows it.
struct LocalizedStringKey {
    std::string key;

    friend bool operator==(const LocalizedStringKey&, const LocalizedStringKey&) = default;
};

// The margins a host puts around a widget's content unless the widget
// disables them (our choice of the platform's value).
inline constexpr double defaultContentMargin = 16;

// What a widget tells the host: its kind, where its timeline comes from, what
// to render for an entry, its gallery texts and the sizes it offers. Built in
// steps, each returning a new configuration.
template <TimelineEntry Entry, std::derived_from<TimelineProvider<Entry>> Provider>
class StaticConfiguration {
public:
    using Content = std::function<ui::View(const Entry&)>;

    StaticConfiguration(std::string kind, Provider provider, Content content)
        : m_kind(std::move(kind))
        , m_provider(std::move(provider))
        , m_content(std::move(content))
    {
    }

    StaticConfiguration configurationDisplayName(LocalizedStringKey name) const
    {
        auto result = *this;
        result.m_displayName = std::move(name);
        return result;
    }
    StaticConfiguration description(LocalizedStringKey text) const
    {
        auto result = *this;
        result.m_description = std::move(text);
        return result;
    }
    StaticConfiguration supportedFamilies(std::vector<WidgetFamily> families) const
    {
        auto result = *this;
        result.m_families = std::move(families);
        return result;
    }
    StaticConfiguration contentMarginsDisabled() const
    {
        auto result = *this;
        result.m_contentMarginsDisabled = true;
        return result;
    }
    // The host's own provider, e.g. one that reads another container.
    StaticConfiguration withProvider(Provider provider) const
    {
        auto result = *this;
        result.m_provider = std::move(provider);
        return result;
    }

    const std::string& kind() const { return m_kind; }
    const Provider& provider() const { return m_provider; }
    const LocalizedStringKey& displayName() const { return m_displayName; }
    const LocalizedStringKey& descriptionText() const { return m_description; }
    const std::vector<WidgetFamily>& families() const { return m_families; }
    bool contentMarginsAreDisabled() const { return m_contentMarginsDisabled; }

    // The view the host lays out in the widget's whole size for `entry`,
    // inside the host's margins unless they are disabled.
    ui::View hostedContent(const Entry& entry) const
    {
        ui::View content = m_content(entry);
        if (m_contentMarginsDisabled)
            return content;
        return content.padding(defaultContentMargin);
    }

private:
    std::string m_kind;
    Provider m_provider;
    Content m_content;
    LocalizedStringKey m_displayName;
    LocalizedStringKey m_description;
    // The platform offers every family until the widget says otherwise.
    std::vector<WidgetFamily> m_families = {WidgetFamily::systemSmall, WidgetFamily::systemMedium,
                                            WidgetFamily::systemLarge,
                                            WidgetFamily::systemExtraLarge};
    bool m_contentMarginsDisabled = false;
};

} // namespace tavrin
