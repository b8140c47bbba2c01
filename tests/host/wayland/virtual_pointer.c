/* Gives a headless compositor's seat a pointer, so that sway's "seat seat0
 * cursor" commands reach clients: creates a zwlr_virtual_pointer_v1 and keeps
 * it until stdin closes. Prints "ready" once the compositor has the device,
 * then follows one command a line, answering "ok" when it has been sent:
 * "move DX DY", "press", "release" (the left button). The interfaces are
 * declared by hand, with only the requests used. */

#include "input_driver.h"

#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

static const struct wl_interface* noTypes[8] = {0};

static const struct wl_message pointerRequests[] = {
    {"motion", "uff", noTypes},   {"motion_absolute", "uuuuu", noTypes},
    {"button", "uuu", noTypes},   {"axis", "uuf", noTypes},
    {"frame", "", noTypes},       {"axis_source", "u", noTypes},
    {"axis_stop", "uu", noTypes}, {"axis_discrete", "uufi", noTypes},
    {"destroy", "", noTypes},
};

static const struct wl_interface virtualPointer = {
    "zwlr_virtual_pointer_v1", 1, 9, pointerRequests, 0, NULL,
};

static const struct wl_interface* createTypes[] = {&wl_seat_interface, &virtualPointer};

static const struct wl_message managerRequests[] = {
    {"create_virtual_pointer", "?on", createTypes},
    {"destroy", "", noTypes},
};

static const struct wl_interface virtualPointerManager = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, managerRequests, 0, NULL,
};

enum { motionRequest = 0, buttonRequest = 2, frameRequest = 4 };
static const uint32_t leftButton = 0x110; /* BTN_LEFT */

struct Globals {
    struct wl_seat* seat;
    struct wl_proxy* manager;
};

static void announced(void* data, struct wl_registry* registry, uint32_t name,
                      const char* interface, uint32_t version)
{
    struct Globals* globals = data;
    (void)version;
    if (strcmp(interface, "wl_seat") == 0 && !globals->seat)
        globals->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, virtualPointerManager.name) == 0)
        globals->manager = wl_registry_bind(registry, name, &virtualPointerManager, 1);
}

static const struct wl_registry_listener registryListener = {announced, ignoreRemovedGlobal};

int main(void)
{
    struct wl_display* display = connectOrSay("virtual_pointer");
    if (!display)
        return 1;
    struct Globals globals = {0};
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.manager || !globals.seat) {
        fprintf(stderr, "virtual_pointer: the compositor offers no %s\n",
                virtualPointerManager.name);
        return 1;
    }
    struct wl_proxy* pointer =
        wl_proxy_marshal_constructor(globals.manager, 0, &virtualPointer, globals.seat, NULL);
    wl_display_roundtrip(display);
    say("ready");
    char line[128];
    uint32_t time = 0;
    while (fgets(line, sizeof line, stdin)) {
        int dx = 0, dy = 0;
        time += 16;
        if (sscanf(line, "move %d %d", &dx, &dy) == 2)
            wl_proxy_marshal(pointer, motionRequest, time, wl_fixed_from_int(dx),
                             wl_fixed_from_int(dy));
        else if (strncmp(line, "press", 5) == 0)
            wl_proxy_marshal(pointer, buttonRequest, time, leftButton, 1u);
        else if (strncmp(line, "release", 7) == 0)
            wl_proxy_marshal(pointer, buttonRequest, time, leftButton, 0u);
        else
            continue;
        wl_proxy_marshal(pointer, frameRequest);
        sent(display);
    }
    wl_display_disconnect(display);
    return 0;
}
