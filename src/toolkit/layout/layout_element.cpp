/*
 * Answers proposals from a list kept for the element's life, measuring only unseen ones, so what
 * measure depends on must not change after the first call.
 */
#include "toolkit/layout/layout_element.hpp"

namespace tavrin::ui {

Size LayoutElement::sizeThatFits(const ProposedSize& proposal)
{
    if (m_fixedSize && !m_answers.empty())
        return m_answers.front().second;
    for (const auto& [asked, answered] : m_answers) {
        if (asked == proposal)
            return answered;
    }
    const Size size = measure(proposal);
    if (m_answers.empty())
        m_answers.reserve(8);
    m_answers.emplace_back(proposal, size);
    return size;
}

} // namespace tavrin::ui
