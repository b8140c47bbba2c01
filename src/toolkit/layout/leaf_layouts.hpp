#pragma once

#include "toolkit/layout/layout_element.hpp"
#include "toolkit/text/text_measurer.hpp"
#include "toolkit/views/environment.hpp"
#include "toolkit/views/shape.hpp"

#include <optional>
#include <string>

namespace tavrin::ui {

// Shapes and colours take exactly the proposal; an unspecified dimension
// gives this length.
inline constexpr double unspecifiedShapeLength = 10;

class ShapeLayout final : public LayoutElement {
public:
    explicit ShapeLayout(PlacedShape shape);

    PlacedNode place(const Rect& bounds, const ProposedSize& proposal) override;
    std::optional<double> leastLength(Axis axis) const override;

protected:
    Size measure(const ProposedSize& proposal) override;

private:
    PlacedShape m_shape;
};

class ColorLayout final : public LayoutElement {
public:
    explicit ColorLayout(Color color);

    PlacedNode place(const Rect& bounds, const ProposedSize& proposal) override;
    std::optional<double> leastLength(Axis axis) const override;

protected:
    Size measure(const ProposedSize& proposal) override;

private:
    Color m_color;
};

// Its stack decides its length; on its own it takes the proposal, at least
// its minimum.
class SpacerLayout final : public LayoutElement {
public:
    explicit SpacerLayout(double minLength);

    PlacedNode place(const Rect& bounds, const ProposedSize& proposal) override;
    std::optional<double> leastLength(Axis axis) const override;
    std::optional<double> spacerMinLength() const override { return m_minLength; }

protected:
    Size measure(const ProposedSize& proposal) override;

private:
    double m_minLength;
};

// A line one point thick along its stack's axis, as long as proposed across it.
class DividerLayout final : public LayoutElement {
public:
    // `stackAxis` unset: a horizontal line, as in a vertical stack.
    explicit DividerLayout(std::optional<Axis> stackAxis);

    PlacedNode place(const Rect& bounds, const ProposedSize& proposal) override;
    std::optional<double> leastLength(Axis axis) const override;

protected:
    Size measure(const ProposedSize& proposal) override;

private:
    Axis m_stackAxis;
};

// A symbol glyph at a fixed size given by its font; it does not stretch.
class ImageLayout final : public LayoutElement {
public:
    ImageLayout(const TextMeasurer& measurer, std::string symbol, const Environment& environment);

    PlacedNode place(const Rect& bounds, const ProposedSize& proposal) override;
    std::optional<double> leastLength(Axis axis) const override;

protected:
    Size measure(const ProposedSize& proposal) override;

private:
    PlacedImage m_image;
    Size m_size;
};

// Takes no room; stands for a view that is not there where one child is needed.
class EmptyLayout final : public LayoutElement {
public:
    EmptyLayout();

    PlacedNode place(const Rect& bounds, const ProposedSize& proposal) override;
    std::optional<double> leastLength(Axis axis) const override;

protected:
    Size measure(const ProposedSize& proposal) override;
};

} // namespace tavrin::ui
