/*
 * Packs each view's arguments into a node struct and hands it, through viewOf, to the View base.
 */
#include "toolkit/views/button.hpp"
#include "toolkit/views/image.hpp"
#include "toolkit/views/spacer.hpp"
#include "toolkit/views/stacks.hpp"
#include "toolkit/views/text.hpp"
#include "toolkit/views/view_node.hpp"

#include <memory>
#include <utility>

namespace tavrin::ui {
// Only an unset length becomes defaultSpacing; an explicit 0 stays 0.
Spacer::Spacer(std::optional<double> minLength)
    : View(viewOf(SpacerNode{minLength.value_or(defaultSpacing)}))
{
}

Divider::Divider()
    : View(viewOf(DividerNode{}))
{
}

Text::Text(std::string content)
    : View(viewOf(TextNode{std::move(content)}))
{
}

Image::Image(View view)
    : View(std::move(view))
{
}

Image Image::systemName(std::string name)
{
    // The name is stored as given, without looking it up here.
    return Image(viewOf(ImageNode{std::move(name)}));
}

Button::Button(ButtonAction action, View label)
    : View(viewOf(ButtonNode{std::move(action), std::move(label)}))
{
}

} // namespace tavrin::ui
