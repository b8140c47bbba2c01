/* What the tests' small input drivers share: the connection, a registry
 * that ignores globals going away, and the line protocol with the test
 * ("ready" once the device exists, then "ok" for each command sent). */
#pragma once

#include <stdio.h>
#include <wayland-client.h>

static void ignoreRemovedGlobal(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static struct wl_display* connectOrSay(const char* program)
{
    struct wl_display* display = wl_display_connect(NULL);
    if (!display)
        fprintf(stderr, "%s: cannot connect to the Wayland display\n", program);
    return display;
}

static void say(const char* word)
{
    printf("%s\n", word);
    fflush(stdout);
}

/* After a command's requests: once the compositor has them, tell the test. */
static void sent(struct wl_display* display)
{
    wl_display_roundtrip(display);
    say("ok");
}
