/*
 * Joins a plain surface, which takes the pointer events and the outline, with a ShellPlacement,
 * which carries position and stacking requests to the shell. Positions flow both ways: placeAt
 * sends one out, and the placement's callback brings back where a drag ended. Both update the same
 * remembered position.
 */
#include "host/shell_surface.hpp"

#include "host/plain_surface.hpp"
#include "host/shell_extension.hpp"

#include <gtk/gtk.h>

namespace tavrin::host {

namespace {

// A plain window that the shell places and keeps below: the compositor moves
// it while it is dragged.
class ShellSurface final : public WidgetSurface {
public:
    // m_moved is declared before m_placement, so it exists before the callback that uses it is
    // handed over, and is destroyed after the placement.
    ShellSurface(GtkWindow* window, MoveHandler moved, std::string token)
        : m_plain(makePlainSurface(window))
        , m_moved(std::move(moved))
        , m_placement(std::move(token), [this](ScreenPoint point) { droppedAt(point); })
    {
    }

    const char* kind() const override { return "gnome-shell"; }

    void placeAt(ScreenPoint point) override
    {
        // Remembered as asked, without waiting for the shell to confirm it.
        m_position = point;
        m_placement.place(point);
    }

    // Empty until the first placeAt or drop; during a drag it still holds the point from before.
    std::optional<ScreenPoint> position() const override { return m_position; }

    void beginMove(int button, double rootX, double rootY, unsigned time) override
    {
        m_plain->beginMove(button, rootX, rootY, time);
    }
    void pointerMoved(double x, double y, double rootX, double rootY) override
    {
        m_plain->pointerMoved(x, y, rootX, rootY);
    }
    void buttonReleased() override { m_plain->buttonReleased(); }
    void outlineChanged(int width, int height, double radius) override
    {
        m_plain->outlineChanged(width, height, radius);
    }
    // The shell keeps it below until it is asked to bring it forward.
    void setForward(bool forward) override
    {
        if (forward)
            m_placement.bringForward(false);
        else
            m_placement.sendBack();
    }
    // The same request as setForward(true), except that the keyboard comes along.
    void takeKeyboard() override { m_placement.bringForward(true); }

private:
    void droppedAt(ScreenPoint point)
    {
        // Updated before the handler runs, so a handler that asks for position() gets the new
        // point.
        m_position = point;
        if (m_moved)
            m_moved(point);
    }

    std::unique_ptr<WidgetSurface> m_plain;
    MoveHandler m_moved;
    ShellPlacement m_placement;
    std::optional<ScreenPoint> m_position;
};

} // namespace

std::unique_ptr<WidgetSurface> makeShellSurface(GtkWindow* window, WidgetSurface::MoveHandler moved,
                                                std::string token)
{
    return std::make_unique<ShellSurface>(window, std::move(moved), std::move(token));
}

} // namespace tavrin::host
