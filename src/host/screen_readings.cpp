/*
 * Flattens the laid-out tree into a list of readings by walking it depth first. At each node the
 * first matching case wins, in the order habit, button, day, label, text, and the walk stops
 * there, so nothing below a matched node is read a second time; a node that matches none hands on
 * to its children. Habits and days are recognised by the node's key in the snapshot, so without a
 * snapshot those two cases do not match.
 */
#include "host/screen_readings.hpp"

#include "face/layouts/large_widget_view.hpp"
#include "face/visuals/day_ring.hpp"
#include "face/visuals/habit_control_description.hpp"
#include "host/control_description.hpp"

#include <cstdint>
#include <variant>

namespace tavrin::host {

namespace {

// Searches the node itself, then its children in order; null when the subtree holds no button.
const ui::PlacedNode* firstButton(const ui::PlacedNode& node)
{
    if (std::holds_alternative<ui::PlacedButton>(node.content))
        return &node;
    for (const auto& child : node.children)
        if (const auto* found = firstButton(child))
            return found;
    return nullptr;
}

std::string firstText(const ui::PlacedNode& node)
{
    if (const auto* text = std::get_if<ui::PlacedText>(&node.content))
        return text->content;
    // A child whose subtree gives no text is passed over for the next one.
    for (const auto& child : node.children)
        if (auto found = firstText(child); !found.empty())
            return found;
    return {};
}

class Reader {
public:
    explicit Reader(const WidgetSnapshot* snapshot)
        : m_snapshot(snapshot)
    {
        // Formatted once, so that read() can tell the ring's percentage from other texts by
        // comparing content.
        if (snapshot)
            m_ringText = percentText(dayFraction(*snapshot));
    }

    void read(const ui::PlacedNode& node)
    {
        // Comes before the button case and does not descend, so a control inside the row gives no
        // reading of its own; its frame and action go into the row's reading instead.
        if (const auto* habit = habitOf(node)) {
            const auto* control = firstButton(node);
            ScreenReading reading{habit->name, habitControlDescription(*habit), node.frame, {}};
            if (control) {
                reading.frame = control->frame;
                reading.action = std::get<ui::PlacedButton>(control->content).action;
            }
            m_readings.push_back(std::move(reading));
            return;
        }
        if (const auto* button = std::get_if<ui::PlacedButton>(&node.content)) {
            m_readings.push_back({node.accessibilityLabel.value_or(button->action.intentName),
                                  describeControl(m_snapshot, button->action), node.frame,
                                  button->action});
            return;
        }
        if (const auto* day = dayOf(node)) {
            m_readings.push_back({firstText(node), weekColumnDescription(*day), node.frame, {}});
            return;
        }
        if (node.accessibilityLabel && !node.accessibilityLabel->empty()) {
            m_readings.push_back({*node.accessibilityLabel, {}, node.frame, {}});
            return;
        }
        if (const auto* text = std::get_if<ui::PlacedText>(&node.content)) {
            if (text->content.empty())
                return;
            // The ring's percentage alone does not say what it counts.
            std::string description =
                m_snapshot && text->content == m_ringText ? dayRingDescription() : std::string();
            m_readings.push_back({text->content, std::move(description), node.frame, {}});
            return;
        }
        for (const auto& child : node.children)
            read(child);
    }

    std::vector<ScreenReading> take() { return std::move(m_readings); }

private:
    // Habit rows are keyed by the habit's id in their list.
    const WidgetHabit* habitOf(const ui::PlacedNode& node) const
    {
        // A key that holds a number is not taken for a habit: the variant's type keeps habit rows
        // and week columns apart.
        const auto* id = m_snapshot && node.key ? std::get_if<std::string>(&*node.key) : nullptr;
        if (!id)
            return nullptr;
        for (const auto& habit : m_snapshot->habits)
            if (habit.id.uuidString() == *id)
                return &habit;
        return nullptr;
    }

    // The week strip's columns are keyed by their position in the week.
    const WidgetDay* dayOf(const ui::PlacedNode& node) const
    {
        const auto* position =
            m_snapshot && node.key ? std::get_if<std::int64_t>(&*node.key) : nullptr;
        // With seven days in the week, position 6 is the last one accepted and 7 gives null. The
        // sign is tested first, so the unsigned cast sees no negative value.
        if (!position || *position < 0 ||
            static_cast<std::uint64_t>(*position) >= m_snapshot->week.size())
            return nullptr;
        return &m_snapshot->week[static_cast<std::size_t>(*position)];
    }

    // Borrowed and possibly null; habitOf() and dayOf() return pointers into it.
    const WidgetSnapshot* m_snapshot;
    std::string m_ringText;
    std::vector<ScreenReading> m_readings;
};

} // namespace

std::vector<ScreenReading> screenReadings(const ui::LayoutResult& layout,
                                          const WidgetSnapshot* snapshot)
{
    Reader reader(snapshot);
    reader.read(layout.root);
    return reader.take();
}

} // namespace tavrin::host
