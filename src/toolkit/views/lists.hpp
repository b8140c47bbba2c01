#pragma once

#include "toolkit/views/view.hpp"
#include "toolkit/views/view_key.hpp"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <ranges>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tavrin::ui {

// Children that join the enclosing container one by one, as if written out.
class Group : public View {
public:
    explicit Group(std::vector<View> children);
};

// Children keyed one to one by `keys`, as a list makes them.
View keyedGroup(std::vector<View> children, std::vector<ViewKey> keys);

// One child per element of a range, in order. Without an id function each
// child is keyed by its position; the content may take the position too.
class ForEach : public View {
public:
    template <std::ranges::input_range Range, typename Content>
    ForEach(const Range& range, Content content)
        : View(build(
              range,
              [](std::size_t position, const auto&) { return ViewKey{std::int64_t(position)}; },
              content))
    {
    }

    template <std::ranges::input_range Range, typename Id, typename Content>
    ForEach(const Range& range, Id id, Content content)
        : View(build(
              range, [&](std::size_t, const auto& element) { return key(id(element)); }, content))
    {
    }

private:
    template <typename Value> static ViewKey key(const Value& value)
    {
        if constexpr (std::integral<Value>)
            return ViewKey{std::int64_t(value)};
        else
            return ViewKey{std::string(value)};
    }

    template <typename Content, typename Element>
    static View child(Content& content, std::size_t position, const Element& element)
    {
        if constexpr (std::invocable<Content&, std::size_t, const Element&>)
            return View(content(position, element));
        else
            return View(content(element));
    }

    template <typename Range, typename KeyOf, typename Content>
    static View build(const Range& range, KeyOf keyOf, Content& content)
    {
        std::vector<View> children;
        std::vector<ViewKey> keys;
        std::size_t position = 0;
        for (const auto& element : range) {
            keys.push_back(keyOf(position, element));
            children.push_back(child(content, position, element));
            ++position;
        }
        return keyedGroup(std::move(children), std::move(keys));
    }
};

// Conditional content: the view when the condition holds, else nothing. The
// content may be a view or a function making it, so that it is only built
// when shown.
class If : public View {
public:
    template <typename Content>
    If(bool condition, Content content)
        : View(condition ? make(content) : View())
    {
    }

private:
    template <typename Content> static View make(Content& content)
    {
        if constexpr (std::invocable<Content&>)
            return View(content());
        else
            return View(content);
    }
};

} // namespace tavrin::ui
