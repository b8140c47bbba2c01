/*
 * Builds the primitive views by packing their arguments into a node value, which make wraps in a
 * shared, immutable ViewNode and hands to the View base.
 */
#include "platform/ui/views/button.hpp"
#include "platform/ui/views/image.hpp"
#include "platform/ui/views/spacer.hpp"
#include "platform/ui/views/stacks.hpp"
#include "platform/ui/views/text.hpp"
#include "platform/ui/views/view_node.hpp"

#include <memory>
#include <utility>

namespace tavrin::ui {
namespace {

template <typename Node> View make(Node node)
{
    return View(std::make_shared<const ViewNode>(ViewNode{std::move(node)}));
}

} // namespace

// An omitted minimum becomes defaultSpacing here, so the node carries a definite number, while an
// explicit 0 stays 0.
Spacer::Spacer(std::optional<double> minLength)
    : View(make(SpacerNode{minLength.value_or(defaultSpacing)}))
{
}

Divider::Divider()
    : View(make(DividerNode{}))
{
}

Text::Text(std::string content)
    : View(make(TextNode{std::move(content)}))
{
}

Image::Image(View view)
    : View(std::move(view))
{
}

Image Image::systemName(std::string name)
{
    return Image(make(ImageNode{std::move(name)}));
}

Button::Button(ButtonAction action, View label)
    : View(make(ButtonNode{std::move(action), std::move(label)}))
{
}

} // namespace tavrin::ui
