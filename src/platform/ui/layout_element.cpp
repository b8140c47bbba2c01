/*
 * Remembers the size given for each proposal, so that `measure` runs once for each distinct one.
 */
#include "platform/ui/layout_element.hpp"

namespace tavrin::ui {

Size LayoutElement::sizeThatFits(const ProposedSize& proposal)
{
    for (const auto& [asked, answered] : m_answers) {
        if (asked == proposal)
            return answered;
    }
    const Size size = measure(proposal);
    m_answers.emplace_back(proposal, size);
    return size;
}

} // namespace tavrin::ui
