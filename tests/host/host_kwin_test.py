#!/usr/bin/python3
"""End-to-end test of `tavrin-widget host` under KWin, KDE Plasma's
compositor, with its virtual backend and two outputs, run as an unprivileged
user: the layer surface and its namespace in the protocol log, the widget at
its margins in KWin's own screenshot, a click that parks a press and a drag
that moves it, both through KWin's fake-input protocol
(tests/host/wayland/fake_input.c), --output choosing the output, and --focus
bringing the widget above a window with the keyboard.

The installed kwin_wayland carries file capabilities that these machines
refuse, so the test runs a plain copy of it. KWin's checks on who may use
fake input and screenshots are switched off by its own environment variables.

Run: host_kwin_test.py BUNDLE_DIR SOURCE_DIR FAKE_INPUT SCENARIO. A missing tool is a
failure."""

import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import host_end_to_end_test as e2e  # noqa: E402
import host_wayland_test as wayland  # noqa: E402

ORIGIN = (100, 60)
HAND_PACE = 0.05
SCREEN = wayland.SCREEN
SOCKET = "wayland-kwin"
SPACE_KEY = 57  # evdev's KEY_SPACE

# Run as the user, on the user's bus: KWin writes the area's pixels into a
# pipe and says their layout in its reply; this prints them as RGB rows.
SCREENSHOT = r"""
import os, sys
import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib
x, y, width, height = map(int, sys.argv[1:5])
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
read_end, write_end = os.pipe()
fds = Gio.UnixFDList.new()
fds.append(write_end)
os.close(write_end)
reply, _ = bus.call_with_unix_fd_list_sync(
    "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureArea",
    GLib.Variant("(iiuua{sv}h)", (x, y, width, height, {}, 0)), GLib.VariantType("(a{sv})"),
    Gio.DBusCallFlags.NONE, 10000, fds, None)
# Only KWin may hold the pipe's writing end now, or it never ends.
del fds
data = b""
while True:
    chunk = os.read(read_end, 1 << 16)
    if not chunk:
        break
    data += chunk
info = reply.unpack()[0]
stride, shot_width, shot_height, form = info["stride"], info["width"], info["height"], info["format"]
# QImage's 32-bit formats: RGB32, ARGB32 and its premultiplied form lie as
# B, G, R, A bytes; RGBX8888 and RGBA8888 (premultiplied too) as R, G, B, A.
order = (2, 1, 0) if form in (4, 5, 6) else (0, 1, 2)
out = bytearray()
for row in range(shot_height):
    line = data[row * stride:row * stride + 4 * shot_width]
    for column in range(shot_width):
        pixel = line[4 * column:4 * column + 4]
        out += bytes(pixel[index] for index in order)
sys.stdout.buffer.write(f"{shot_width} {shot_height}\n".encode() + bytes(out))
"""


class KWin(wayland.Compositor):
    def start(self):
        installed = shutil.which("kwin_wayland")
        e2e.check(installed, "kwin_wayland is not installed (scripts/setup.sh installs it)")
        program = os.path.join(self.work, "kwin", "kwin_wayland")
        os.makedirs(os.path.dirname(program))
        shutil.copyfile(installed, program)
        os.chmod(program, 0o755)
        # Two outputs side by side, named as KWin names virtual ones.
        self.kwin = self.spawn([program, "--virtual", "--socket", SOCKET, "--width", str(SCREEN[0]),
                                "--height", str(SCREEN[1]), "--output-count", "2"], "kwin.log",
                               KWIN_WAYLAND_NO_PERMISSION_CHECKS="1", KWIN_SCREENSHOT_NO_PERMISSION_CHECKS="1")
        e2e.wait_until(lambda: os.path.exists(os.path.join(self.runtime, SOCKET)), "KWin's socket", limit=60)
        self.environment["WAYLAND_DISPLAY"] = SOCKET
        e2e.wait_until(self.takes_screenshots, "KWin's screenshots", limit=60)

    def takes_screenshots(self):
        try:
            return self.screenshot(0, 0, 1, 1).width == 1
        except e2e.Failure:
            return False

    def screenshot(self, x, y, width, height):
        try:
            result = subprocess.run(self.as_user(["/usr/bin/python3", "-c", SCREENSHOT, str(x), str(y), str(width),
                                                  str(height)]), capture_output=True, timeout=30, cwd=self.work)
        except subprocess.TimeoutExpired:
            raise e2e.Failure("KWin's screenshot did not finish")
        e2e.check(result.returncode == 0, f"KWin's screenshot failed: {result.stderr.decode(errors='replace')}")
        header, _, pixels = result.stdout.partition(b"\n")
        shot_width, shot_height = map(int, header.split())
        stride = 3 * shot_width
        return e2e.Picture(shot_width, shot_height, [pixels[row * stride:(row + 1) * stride]
                                                     for row in range(shot_height)])


def test(compositor, source, fake_input_program):
    pointer = wayland.give_the_seat_a_pointer(compositor, fake_input_program)
    widget = os.path.join(compositor.bundle, "bin", "tavrin-widget")
    wayland.write_snapshot(compositor, source)

    def rendered():
        return wayland.rendered_widget(compositor)

    def shows(expected, at):
        return wayland.shown_at(compositor, expected, at)

    host = compositor.spawn([widget, "host", "--family", "medium", "--appearance", "light", "--no-watch",
                             "--container", compositor.container, "--position", f"{ORIGIN[0]},{ORIGIN[1]}"],
                            "host.log", WAYLAND_DEBUG="1", GDK_BACKEND="wayland")
    e2e.wait_until(lambda: "get_layer_surface" in wayland.log_of(host), "the layer surface in the protocol log")
    requests = [line for line in wayland.log_of(host).splitlines() if "get_layer_surface" in line]
    application_id = e2e.application_id(compositor.bundle)
    e2e.check(requests[0].rstrip().endswith(f'"{application_id}")'),
              f"the layer surface's namespace is not {application_id}: {requests[:1]}")

    # The pointer rests away from the widget, out of the screenshots.
    wayland.pointer_command(pointer, f"at {SCREEN[0] - 2} {SCREEN[1] - 2}")
    before = rendered()
    e2e.wait_until(lambda: shows(before, ORIGIN), "the widget at its margins in KWin's screenshot")

    control = e2e.open_check_control(wayland.Session(compositor), "medium")
    x, y = e2e.centre(control["frame"])
    wayland.pointer_command(pointer, f"at {ORIGIN[0] + int(x)} {ORIGIN[1] + int(y)}")
    wayland.pointer_command(pointer, "press")
    wayland.pointer_command(pointer, "release")
    queue = os.path.join(compositor.container, "pending-actions")
    e2e.wait_until(lambda: os.path.isdir(queue) and [n for n in os.listdir(queue) if n.endswith(".json")],
                   "a press parked by a click through KWin's fake input")
    after = rendered()
    wayland.pointer_command(pointer, f"at {SCREEN[0] - 2} {SCREEN[1] - 2}")
    e2e.wait_until(lambda: shows(after, ORIGIN), "the pressed control shown")


    # A drag from a place outside the controls moves the surface by its margins.
    wayland.pointer_command(pointer, f"at {ORIGIN[0] + 200} {ORIGIN[1] + 12}")
    wayland.pointer_command(pointer, "press")
    # At a hand's pace: the surface follows each motion before the next one
    # comes, as it does for a mouse on a machine that is not saturated.
    for _ in range(8):
        wayland.pointer_command(pointer, "move 10 5")
        time.sleep(HAND_PACE)
    wayland.pointer_command(pointer, "release")
    wayland.pointer_command(pointer, f"at {SCREEN[0] - 2} {SCREEN[1] - 2}")
    moved = (ORIGIN[0] + 80, ORIGIN[1] + 40)
    place = e2e.wait_until(lambda: wayland.remembered_place(compositor), "the place remembered after the drag")
    e2e.check((place["x"], place["y"]) == moved, f"the drag left the widget at {place}, not {moved}")
    e2e.wait_until(lambda: shows(after, moved), "the widget at its new margins in KWin's screenshot")


def output_names_the_output_and_position_counts_from_it(compositor, source, fake_input_program):
    wayland.write_snapshot(compositor, source)
    wayland.check_output_cases(compositor, wayland.rendered_widget(compositor), [
        (["--output", "Virtual-1", "--position", "30,40"], (SCREEN[0] + 30, 40), None),
        (["--output", "GONE", "--position", "30,40"], (30, 40),
         'no monitor named "GONE"; the widget is on the primary one, "Virtual-0"'),
    ])


def focus_gives_the_keyboard_and_a_click_elsewhere_sends_it_below(compositor, source, fake_input_program):
    driver = wayland.give_the_seat_a_pointer(compositor, fake_input_program)
    widget = os.path.join(compositor.bundle, "bin", "tavrin-widget")
    wayland.write_snapshot(compositor, source)
    wayland.start_host(compositor, "host.log", "--position", f"{ORIGIN[0]},{ORIGIN[1]}")
    wayland.pointer_command(driver, f"at {SCREEN[0] - 2} {SCREEN[1] - 2}")
    e2e.wait_until(lambda: wayland.shown_at(compositor, wayland.rendered_widget(compositor), ORIGIN),
                   "the widget at its margins")
    # As large as the output, wherever KWin places it, it covers the widget.
    compositor.spawn(["/usr/bin/python3", "-c", e2e.STAND_IN_WINDOW, "normal", "Cover", "0", "0", str(SCREEN[0]),
                      str(SCREEN[1]), e2e.COVER], "cover.log", GDK_BACKEND="wayland")

    def covered():
        pixel = compositor.screenshot(ORIGIN[0] + 10, ORIGIN[1] + 60, 1, 1)
        return bytes(pixel.rows[0][0:3]) == bytes.fromhex(e2e.COVER)

    e2e.wait_until(covered, "a window over the widget")
    focus = compositor.run(widget, "host", "--family", "medium", "--container", compositor.container, "--focus")
    e2e.check("take the keyboard" in focus.stdout, f"host --focus said {focus.stdout!r} {focus.stderr!r}")
    e2e.wait_until(lambda: not covered(), "the widget above the window")
    # KWin's version of the protocol has no keyboard on demand: the key
    # reaches the widget only if it asked for the keyboard and kept it.
    wayland.pointer_command(driver, f"key {SPACE_KEY}")
    queue = os.path.join(compositor.container, "pending-actions")
    e2e.wait_until(lambda: os.path.isdir(queue) and [n for n in os.listdir(queue) if n.endswith(".json")],
                   "a press parked by Space on the first control")
    # KWin restacks a layer surface by its layer only when it is mapped.
    wayland.pointer_command(driver, f"at {SCREEN[0] - 100} {SCREEN[1] - 100}")
    wayland.pointer_command(driver, "press")
    wayland.pointer_command(driver, "release")
    e2e.wait_until(covered, "the widget back below once a click gave the window the keyboard")


if __name__ == "__main__":
    sys.exit(wayland.run(lambda bundle, fake_input: KWin(bundle),
                         {"layer_surface_shows_clicks_and_moves": test,
                          "output_names_the_output_and_position_counts_from_it":
                              output_names_the_output_and_position_counts_from_it,
                          "focus_gives_the_keyboard_and_a_click_elsewhere_sends_it_below":
                              focus_gives_the_keyboard_and_a_click_elsewhere_sends_it_below},
                         ("kwin_wayland",), "FAKE_INPUT"))
