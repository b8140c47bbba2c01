/*
 * Declares layout elements that wrap one child, own it and take over its size and least length.
 * ButtonLayout adds a node above its label's; AnnotationLayout only changes its child's node.
 */
#pragma once

#include "core/appintents/button_action.hpp"
#include "toolkit/layout/layout_element.hpp"
#include "toolkit/views/environment.hpp"
#include "toolkit/views/view_key.hpp"

#include <optional>
#include <string>

namespace tavrin::ui {

// Exactly its label: the same size and place.
class ButtonLayout final : public LayoutElement {
public:
    ButtonLayout(ButtonAction action, ButtonStyleKind style, LayoutElementPointer label);

    PlacedNode place(const Rect& bounds, const ProposedSize& proposal) override;
    std::optional<double> leastLength(Axis axis) const override
    {
        return m_label->leastLength(axis);
    }

protected:
    Size measure(const ProposedSize& proposal) override;

private:
    ButtonAction m_action;
    ButtonStyleKind m_style;
    LayoutElementPointer m_label;
};

// What a modifier adds to its view's node without changing any size or place.
struct Annotation {
    // Used only when the child's node has no key yet.
    std::optional<ViewKey> key;
    std::optional<std::string> accessibilityLabel;
    // Added to the rotation the child's node already has; the default leaves it unchanged.
    Angle rotation;
};

class AnnotationLayout final : public LayoutElement {
public:
    AnnotationLayout(Annotation annotation, LayoutElementPointer child);

    PlacedNode place(const Rect& bounds, const ProposedSize& proposal) override;
    // Passed on so that a spacer wrapped for a key or a label still answers as a spacer to the
    // layout around it.
    std::optional<double> spacerMinLength() const override { return m_child->spacerMinLength(); }
    std::optional<double> leastLength(Axis axis) const override
    {
        return m_child->leastLength(axis);
    }

protected:
    Size measure(const ProposedSize& proposal) override;

private:
    Annotation m_annotation;
    LayoutElementPointer m_child;
};

} // namespace tavrin::ui
