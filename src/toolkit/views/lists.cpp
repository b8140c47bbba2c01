/*
 * Wraps a list of children in a group node, with an empty key list for Group and the caller's keys
 * for keyedGroup.
 */
#include "toolkit/views/lists.hpp"

#include "toolkit/views/view_node.hpp"

#include <memory>

namespace tavrin::ui {

Group::Group(std::vector<View> children)
    : View(std::make_shared<const ViewNode>(ViewNode{GroupNode{std::move(children), {}}}))
{
}

View keyedGroup(std::vector<View> children, std::vector<ViewKey> keys)
{
    return View(std::make_shared<const ViewNode>(
        ViewNode{GroupNode{std::move(children), std::move(keys)}}));
}

} // namespace tavrin::ui
