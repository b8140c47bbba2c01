#include "toolkit/paint/shape_path.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tavrin::ui {
namespace {

// A continuous corner of radius r begins 1.528 r before the corner on each
// edge and meets the diagonal where a circular corner of radius r would, at
// (1 - 1/√2) r from the corner on each axis. Each half is one cubic whose first
// three control points lie on the edge, so the curvature grows from zero at
// the edge; the middle control point (0.95 r) makes it 1/r at the diagonal,
// where the two halves meet with the same curvature.
constexpr double continuousExtent = 1.528;
constexpr double continuousControl = 0.950;
const double continuousMiddle = 1 - std::numbers::sqrt2 / 2;

// A quarter ellipse by one cubic, the usual 4/3 (√2 - 1) handle.
constexpr double circularHandle = 0.5522847498;

struct Corner {
    Point vertex;
    // Unit steps from the vertex towards where the path comes from and where it goes.
    Point incoming;
    Point outgoing;
    // Radii along the incoming and outgoing edges.
    double incomingRadius;
    double outgoingRadius;
};

Point at(const Corner& corner, double alongIncoming, double alongOutgoing)
{
    return {corner.vertex.x + corner.incoming.x * alongIncoming + corner.outgoing.x * alongOutgoing,
            corner.vertex.y + corner.incoming.y * alongIncoming +
                corner.outgoing.y * alongOutgoing};
}

void curve(cairo_t* context, Point first, Point second, Point end)
{
    cairo_curve_to(context, first.x, first.y, second.x, second.y, end.x, end.y);
}

void circularCorner(cairo_t* context, const Corner& corner)
{
    const double in = corner.incomingRadius;
    const double out = corner.outgoingRadius;
    const Point start = at(corner, in, 0);
    cairo_line_to(context, start.x, start.y);
    curve(context, at(corner, in * (1 - circularHandle), 0),
          at(corner, 0, out * (1 - circularHandle)), at(corner, 0, out));
}

// `halfIncoming`/`halfOutgoing`: half the side along each edge, the farthest a
// corner may reach.
void continuousCorner(cairo_t* context, const Corner& corner, double halfIncoming,
                      double halfOutgoing)
{
    const double in = corner.incomingRadius;
    const double out = corner.outgoingRadius;
    const double extentIn = std::min(continuousExtent * in, halfIncoming);
    const double extentOut = std::min(continuousExtent * out, halfOutgoing);
    const Point start = at(corner, extentIn, 0);
    cairo_line_to(context, start.x, start.y);
    curve(context, at(corner, continuousControl * in, 0), at(corner, 2 * continuousMiddle * in, 0),
          at(corner, continuousMiddle * in, continuousMiddle * out));
    curve(context, at(corner, 0, 2 * continuousMiddle * out),
          at(corner, 0, continuousControl * out), at(corner, 0, extentOut));
}

void roundedRectangle(cairo_t* context, const Shape& shape, const Rect& rect)
{
    const double halfWidth = rect.width / 2;
    const double halfHeight = rect.height / 2;
    // Equal radii stay equal, so a corner too large for a short side makes a
    // capsule rather than an elliptic corner.
    const Size cornerSize = shape.cornerSize();
    const bool round = cornerSize.width == cornerSize.height;
    const double radiusX =
        std::clamp(cornerSize.width, 0.0, round ? std::min(halfWidth, halfHeight) : halfWidth);
    const double radiusY =
        std::clamp(cornerSize.height, 0.0, round ? std::min(halfWidth, halfHeight) : halfHeight);
    const double left = rect.x;
    const double top = rect.y;
    const double right = rect.x + rect.width;
    const double bottom = rect.y + rect.height;
    // Clockwise on screen from the middle of the right edge.
    const Corner corners[] = {
        {{right, bottom}, {0, -1}, {-1, 0}, radiusY, radiusX},
        {{left, bottom}, {1, 0}, {0, -1}, radiusX, radiusY},
        {{left, top}, {0, 1}, {1, 0}, radiusY, radiusX},
        {{right, top}, {-1, 0}, {0, 1}, radiusX, radiusY},
    };
    cairo_new_sub_path(context);
    cairo_move_to(context, right, top + halfHeight);
    for (std::size_t index = 0; index < 4; ++index) {
        const auto& corner = corners[index];
        const bool vertical = corner.incoming.x == 0;
        if (shape.cornerStyle() == RoundedCornerStyle::continuous)
            continuousCorner(context, corner, vertical ? halfHeight : halfWidth,
                             vertical ? halfWidth : halfHeight);
        else
            circularCorner(context, corner);
    }
    cairo_close_path(context);
}

// Replaces the current path, which holds only the outline, by the part of it
// from `from` to `to` of its length.
void trimCurrentPath(cairo_t* context, double from, double to)
{
    cairo_path_t* flat = cairo_copy_path_flat(context);
    std::vector<Point> points;
    for (int index = 0; index < flat->num_data; index += flat->data[index].header.length) {
        const auto& header = flat->data[index].header;
        if (header.type == CAIRO_PATH_MOVE_TO || header.type == CAIRO_PATH_LINE_TO)
            points.push_back({flat->data[index + 1].point.x, flat->data[index + 1].point.y});
        else if (header.type == CAIRO_PATH_CLOSE_PATH && !points.empty())
            points.push_back(points.front());
    }
    cairo_path_destroy(flat);
    cairo_new_path(context);

    double total = 0;
    for (std::size_t index = 1; index < points.size(); ++index)
        total += std::hypot(points[index].x - points[index - 1].x,
                            points[index].y - points[index - 1].y);
    const double start = from * total;
    const double end = to * total;
    double walked = 0;
    bool drawing = false;
    for (std::size_t index = 1; index < points.size(); ++index) {
        const Point a = points[index - 1];
        const Point b = points[index];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        auto point = [&](double distance) {
            const double share = length > 0 ? (distance - walked) / length : 0;
            return Point{a.x + (b.x - a.x) * share, a.y + (b.y - a.y) * share};
        };
        if (!drawing && walked + length >= start) {
            const Point first = point(start);
            cairo_move_to(context, first.x, first.y);
            drawing = true;
        }
        if (drawing) {
            const Point last = point(std::min(end, walked + length));
            cairo_line_to(context, last.x, last.y);
            if (walked + length >= end)
                return;
        }
        walked += length;
    }
}

} // namespace

void setShapePath(cairo_t* context, const Shape& shape, const Rect& frame, double inset)
{
    const double from = std::clamp(shape.trimFrom(), 0.0, 1.0);
    const double to = std::clamp(shape.trimTo(), 0.0, 1.0);
    if (to <= from)
        return;
    const Rect rect{frame.x + inset, frame.y + inset, frame.width - 2 * inset,
                    frame.height - 2 * inset};
    if (rect.width <= 0 || rect.height <= 0)
        return;

    if (shape.kind() == Shape::Kind::circle) {
        const Point middle = center(rect);
        const double radius = std::min(rect.width, rect.height) / 2;
        cairo_new_sub_path(context);
        cairo_arc(context, middle.x, middle.y, radius, 2 * std::numbers::pi * from,
                  2 * std::numbers::pi * to);
        if (from == 0 && to == 1)
            cairo_close_path(context);
        return;
    }

    roundedRectangle(context, shape, rect);
    if (from > 0 || to < 1)
        trimCurrentPath(context, from, to);
}

} // namespace tavrin::ui
