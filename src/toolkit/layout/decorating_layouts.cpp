/*
 * Implements wrappers that pass measuring and placing on to their child with the same proposal and
 * bounds. ButtonLayout puts the label's node under a new button node, while AnnotationLayout edits
 * the child's own node and adds no level to the tree.
 */
#include "toolkit/layout/decorating_layouts.hpp"

namespace tavrin::ui {

ButtonLayout::ButtonLayout(ButtonAction action, ButtonStyleKind style, LayoutElementPointer label)
    : m_action(std::move(action))
    , m_style(style)
    , m_label(std::move(label))
{
    setFixedSize(m_label->hasFixedSize());
}

Size ButtonLayout::measure(const ProposedSize& proposal)
{
    return m_label->sizeThatFits(proposal);
}

PlacedNode ButtonLayout::place(const Rect& bounds, const ProposedSize& proposal)
{
    PlacedNode node{PlacedButton{m_action, m_style}, bounds, {}, {}, {}, {}};
    node.children.push_back(m_label->place(bounds, proposal));
    return node;
}

AnnotationLayout::AnnotationLayout(Annotation annotation, LayoutElementPointer child)
    : m_annotation(std::move(annotation))
    , m_child(std::move(child))
{
    setFixedSize(m_child->hasFixedSize());
}

Size AnnotationLayout::measure(const ProposedSize& proposal)
{
    return m_child->sizeThatFits(proposal);
}

PlacedNode AnnotationLayout::place(const Rect& bounds, const ProposedSize& proposal)
{
    PlacedNode node = m_child->place(bounds, proposal);
    // The child is placed first, so a key set further in is kept, whereas an outer accessibility
    // label replaces an inner one.
    if (m_annotation.key && !node.key)
        node.key = m_annotation.key;
    if (m_annotation.accessibilityLabel)
        node.accessibilityLabel = m_annotation.accessibilityLabel;
    // Nested rotations add up: 30 degrees around 45 gives 75.
    node.rotation = Angle::radians(node.rotation.inRadians() + m_annotation.rotation.inRadians());
    return node;
}

} // namespace tavrin::ui
