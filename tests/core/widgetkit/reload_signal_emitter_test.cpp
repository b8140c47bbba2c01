/*
 * Checks that emitting a reload signal with no reachable session bus comes back as an error value
 * that says so.
 */
#include "core/widgetkit/reload_signal_emitter.hpp"

#include "support/scoped_environment_variable.hpp"

#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::testing::ScopedEnvironmentVariable;

TEST(ReloadSignalEmitter, unreachable_session_bus_is_reported_not_thrown)
{
    const ScopedEnvironmentVariable address("DBUS_SESSION_BUS_ADDRESS",
                                            "unix:path=/nonexistent/tavrin-test-bus");
    // D-Bus clients commonly look for a bus socket in this directory when no address is set, so it
    // must lead nowhere too.
    const ScopedEnvironmentVariable runtime("XDG_RUNTIME_DIR", "/nonexistent");

    const auto sent = emitReloadSignal("TavrinWidget");

    ASSERT_FALSE(sent);
    EXPECT_EQ(sent.error().kind, ReloadFailure::Kind::noSessionBus);
    EXPECT_NE(sent.error().error.description.find("session bus"), std::string::npos)
        << sent.error().error.description;
}
