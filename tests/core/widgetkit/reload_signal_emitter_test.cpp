#include "core/widgetkit/reload_signal_emitter.hpp"

#include "support/scoped_environment_variable.hpp"

#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::testing::ScopedEnvironmentVariable;

TEST(ReloadSignalEmitter, unreachable_session_bus_is_reported_not_thrown)
{
    const ScopedEnvironmentVariable address("DBUS_SESSION_BUS_ADDRESS",
                                            "unix:path=/nonexistent/tavrin-test-bus");
    const ScopedEnvironmentVariable runtime("XDG_RUNTIME_DIR", "/nonexistent");

    const auto outcome = emitReloadSignal("TavrinWidget");

    EXPECT_EQ(outcome.delivery, ReloadSignalOutcome::Delivery::noSessionBus);
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_NE(outcome.error->description.find("session bus"), std::string::npos)
        << outcome.error->description;
    EXPECT_EQ(outcome.listeningHosts, 0u);
}
