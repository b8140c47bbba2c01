/*
 * Checks how an application identifier is turned into the D-Bus names used for the reload signal.
 * The table covers the conversion alone, and the later tests cover the interface, path and host
 * names built on it.
 */
#include "core/widgetkit/reload_signal.hpp"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(ReloadSignal, bundle_identifiers_become_legal_bus_names)
{
    // Dots split the identifier into elements. An illegal byte becomes an underscore, so the
    // two-byte é gives two; an element that is empty or starts with a digit gains one, so "3d"
    // becomes "_3d" and "a..b" becomes "a._.b".
    const struct {
        const char* identifier;
        const char* busName;
    } cases[] = {
        {"app.tavrin.Tavrin", "app.tavrin.Tavrin"},
        {"com.my-company.habit-app", "com.my_company.habit_app"},
        {"com.3d.App", "com._3d.App"},
        {"org.example.9lives-app", "org.example._9lives_app"},
        {"already_legal.name_1", "already_legal.name_1"},
        {"a..b", "a._.b"},
        {".leading.trailing.", "_.leading.trailing._"},
        {"weird.na/me.with space", "weird.na_me.with_space"},
        {"caf\xc3\xa9.app", "caf__.app"},
        {"", "_"},
    };
    for (const auto& [identifier, busName] : cases)
        EXPECT_EQ(legalBusName(identifier), busName) << identifier;
}

TEST(ReloadSignal, address_names_interface_path_and_host_prefix_from_the_identifier)
{
    const auto address = reloadSignalAddress("com.my-company.3d");
    EXPECT_EQ(address.interfaceName, "com.my_company._3d.Widget");
    EXPECT_EQ(address.objectPath, "/com/my_company/_3d/Widget");
    EXPECT_EQ(address.hostNamePrefix, "com.my_company._3d.Widget.Host");
    // The number is appended without a separator, so the prefix alone matches the start of a
    // host's name.
    EXPECT_EQ(hostBusName(address, 4242), "com.my_company._3d.Widget.Host4242");
}

TEST(ReloadSignal, built_in_address_uses_the_compiled_bundle_identifier)
{
    EXPECT_EQ(reloadSignalAddress(), reloadSignalAddress(TAVRIN_APP_BUNDLE_IDENTIFIER));
    EXPECT_EQ(reloadSignalMember, "ReloadTimelines");
}
