/* Drives KWin's pointer through its fake-input protocol, which KWin offers
 * in place of a virtual pointer (allowed to any client when KWin runs with
 * KWIN_WAYLAND_NO_PERMISSION_CHECKS). Prints "ready" once authenticated,
 * then follows one command a line, answering "ok" when it has been sent:
 * "at X Y" (absolute, logical pixels), "move DX DY", "press", "release" (the
 * left button), "key CODE" (an evdev key code pressed and released; needs
 * the protocol's version 4). The interface is declared by hand, with only the
 * requests used and those before them. */

#include "input_driver.h"

#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

static const struct wl_interface* noTypes[8] = {0};

static const struct wl_message fakeInputRequests[] = {
    {"authenticate", "ss", noTypes},  {"pointer_motion", "ff", noTypes},
    {"button", "uu", noTypes},        {"axis", "uf", noTypes},
    {"touch_down", "2uff", noTypes},  {"touch_motion", "2uff", noTypes},
    {"touch_up", "2u", noTypes},      {"touch_cancel", "2", noTypes},
    {"touch_frame", "2", noTypes},    {"pointer_motion_absolute", "3ff", noTypes},
    {"keyboard_key", "4uu", noTypes},
};

static const struct wl_interface fakeInput = {
    "org_kde_kwin_fake_input", 4, 11, fakeInputRequests, 0, NULL,
};

enum {
    authenticateRequest = 0,
    motionRequest = 1,
    buttonRequest = 2,
    absoluteMotionRequest = 9,
    keyRequest = 10,
};
static const uint32_t leftButton = 0x110; /* BTN_LEFT */
static const uint32_t neededVersion = 3;
static const uint32_t keyboardVersion = 4;

struct FakeInput {
    struct wl_proxy* proxy;
    uint32_t version;
};

static void announced(void* data, struct wl_registry* registry, uint32_t name,
                      const char* interface, uint32_t version)
{
    struct FakeInput* input = data;
    if (strcmp(interface, fakeInput.name) == 0 && version >= neededVersion) {
        input->version = version < keyboardVersion ? version : keyboardVersion;
        input->proxy = wl_registry_bind(registry, name, &fakeInput, input->version);
    }
}

static const struct wl_registry_listener registryListener = {announced, ignoreRemovedGlobal};

int main(void)
{
    struct wl_display* display = connectOrSay("fake_input");
    if (!display)
        return 1;
    struct FakeInput found = {NULL, 0};
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &found);
    wl_display_roundtrip(display);
    struct wl_proxy* input = found.proxy;
    if (!input) {
        fprintf(stderr, "fake_input: the compositor offers no %s version %u\n", fakeInput.name,
                neededVersion);
        return 1;
    }
    wl_proxy_marshal(input, authenticateRequest, "tavrin tests", "drive the widget");
    wl_display_roundtrip(display);
    say("ready");
    char line[128];
    while (fgets(line, sizeof line, stdin)) {
        int x = 0, y = 0;
        unsigned key = 0;
        if (sscanf(line, "at %d %d", &x, &y) == 2)
            wl_proxy_marshal(input, absoluteMotionRequest, wl_fixed_from_int(x),
                             wl_fixed_from_int(y));
        else if (sscanf(line, "move %d %d", &x, &y) == 2)
            wl_proxy_marshal(input, motionRequest, wl_fixed_from_int(x), wl_fixed_from_int(y));
        else if (strncmp(line, "press", 5) == 0)
            wl_proxy_marshal(input, buttonRequest, leftButton, 1u);
        else if (strncmp(line, "release", 7) == 0)
            wl_proxy_marshal(input, buttonRequest, leftButton, 0u);
        else if (sscanf(line, "key %u", &key) == 1) {
            if (found.version < keyboardVersion) {
                say("no keyboard in this version");
                continue;
            }
            wl_proxy_marshal(input, keyRequest, key, 1u);
            wl_proxy_marshal(input, keyRequest, key, 0u);
        } else
            continue;
        sent(display);
    }
    wl_display_disconnect(display);
    return 0;
}
