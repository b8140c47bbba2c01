/*
 * Leaves a window's placing to the window system: the one action passed on is the start of a drag,
 * and the remaining requests do nothing.
 */
#include "host/plain_surface.hpp"

#include <gtk/gtk.h>

namespace tavrin::host {

namespace {

class PlainSurface final : public WidgetSurface {
public:
    explicit PlainSurface(GtkWindow* window)
        : m_window(window)
    {
    }

    const char* kind() const override { return "plain"; }
    void placeAt(ScreenPoint) override {}
    std::optional<ScreenPoint> position() const override { return std::nullopt; }

    // The window system runs the drag from here on, so no pointer motion is followed and no final
    // place reported.
    void beginMove(int button, double rootX, double rootY, unsigned time) override
    {
        gtk_window_begin_move_drag(m_window, button, int(rootX), int(rootY), time);
    }

    void pointerMoved(double, double, double, double) override {}
    void buttonReleased() override {}
    void outlineChanged(int, int, double) override {}
    // A plain window comes forward as any window does when presented.
    void setForward(bool) override {}
    void takeKeyboard() override {}

private:
    // Borrowed: no reference is taken, so the window must outlive this object.
    GtkWindow* m_window;
};

} // namespace

std::unique_ptr<WidgetSurface> makePlainSurface(GtkWindow* window)
{
    return std::make_unique<PlainSurface>(window);
}

} // namespace tavrin::host
