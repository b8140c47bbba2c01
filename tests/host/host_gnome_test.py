#!/usr/bin/python3
"""End-to-end test of `tavrin-widget host` under GNOME Shell (headless, on
Wayland) with the widget's companion extension, run as an unprivileged user.
GNOME offers no layer shell, so a start from a terminal hands the widget to
the extension, which starts the host itself and keeps its window like a
desktop widget. A test-only extension (tests/host/gnome/probe@tavrin.test)
reports the windows as the shell sees them and drives a virtual pointer.

Checked: the hand-over, the window out of the taskbar and the window
switcher, on every workspace, below a normal window also once activated (as
a click does) and after the extension was disabled and enabled again (the
lock screen does that), at --position; Ctrl+Alt+Tab and host --focus bringing it
above with the keyboard until the keyboard leaves; a move whose place the
host remembers and uses at the next start; a second start that shows it a
moment and adds no window; and a window that only looks like the widget's,
left as it is. Pointer events of a
virtual device do not reach clients in the headless shell here (not even a
plain GTK button's), so clicks and drags themselves are not driven.

Run: host_gnome_test.py BUNDLE_DIR SOURCE_DIR EXTENSION_DIR SCENARIO. A missing tool
is a failure."""

import json
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import host_end_to_end_test as e2e  # noqa: E402
import host_wayland_test as wayland  # noqa: E402

DISPLAY = "wayland-gnome"
PROBE = "probe@tavrin.test"
WIDGET_AT = (700, 120)
ICONS = "Desktop Icons"


class GnomeShell(wayland.Compositor):
    def __init__(self, bundle, extension):
        self.extension = extension
        super().__init__(bundle)

    def start(self):
        # The shell's login-manager code wants a system bus; a private one will do.
        system_bus = os.path.join(self.runtime, "system-bus")
        self.spawn(["dbus-daemon", "--session", "--nofork", f"--address=unix:path={system_bus}"], "system-bus.log")
        e2e.wait_until(lambda: os.path.exists(system_bus), "the private system bus")
        extensions = os.path.join(self.home, ".local", "share", "gnome-shell", "extensions")
        probe = os.path.join(os.path.dirname(os.path.abspath(__file__)), "gnome", PROBE)
        shutil.copytree(probe, os.path.join(extensions, PROBE))
        companion = os.path.join(extensions, os.path.basename(self.extension))
        shutil.copytree(self.extension, companion)
        # The companion starts the test's copy of the bundle.
        metadata_path = os.path.join(companion, "metadata.json")
        with open(metadata_path) as file:
            metadata = json.load(file)
        metadata["host-program"] = os.path.join(self.bundle, "bin", "tavrin-widget")
        with open(metadata_path, "w") as file:
            json.dump(metadata, file)
        subprocess.run(["chown", "-R", f"{self.account.pw_uid}:{self.account.pw_gid}",
                        os.path.join(self.home, ".local")], check=True)
        enabled = "[" + ", ".join(f"'{name}'" for name in (PROBE, os.path.basename(self.extension))) + "]"
        result = self.run("gsettings", "set", "org.gnome.shell", "enabled-extensions", enabled)
        e2e.check(result.returncode == 0, f"gsettings failed: {result.stderr}")
        self.environment["DBUS_SYSTEM_BUS_ADDRESS"] = f"unix:path={system_bus}"
        self.shell = self.spawn(["gnome-shell", "--headless", "--wayland", "--no-x11", "--virtual-monitor",
                                 f"{wayland.SCREEN[0]}x{wayland.SCREEN[1]}", f"--wayland-display={DISPLAY}"],
                                "shell.log")
        e2e.wait_until(lambda: os.path.exists(os.path.join(self.runtime, DISPLAY)), "the shell's socket", limit=60)
        self.environment["WAYLAND_DISPLAY"] = DISPLAY
        e2e.wait_until(self.probe_ready, "the probe extension", limit=60)

    def probe(self, method, *arguments):
        result = self.run("gdbus", "call", "--session", "--dest", "test.tavrin.Probe", "--object-path",
                          "/test/tavrin/Probe", "--method", f"test.tavrin.Probe.{method}", *map(str, arguments))
        e2e.check(result.returncode == 0, f"the probe's {method} failed: {result.stderr}")
        return result.stdout.strip()

    def probe_ready(self):
        try:
            return self.probe("Windows")
        except e2e.Failure:
            return None

    def windows(self):
        answer = self.probe("Windows")
        # gdbus prints the string as a GVariant text: ('...',)
        text = answer[2:-3].encode().decode("unicode_escape") if answer.startswith("('") else answer
        return json.loads(text)

    def window(self, title):
        found = [window for window in self.windows() if window["title"] == title]
        return found[0] if len(found) == 1 else None


def below(windows, lower, upper):
    titles = [window["title"] for window in windows]
    return titles.index(lower) < titles.index(upper)


def on_the_desktop(windows, title):
    """Above the desktop icons and below the normal window."""
    return below(windows, ICONS, title) and below(windows, title, "Cover")


def publish_example(shell, source):
    path = os.path.join(shell.container, "widget-snapshot.json")
    with open(path, "w") as file:
        json.dump(e2e.example_snapshot(source), file)
    os.chown(path, shell.account.pw_uid, shell.account.pw_gid)


def test(shell, source, extension):
    widget = os.path.join(shell.bundle, "bin", "tavrin-widget")
    publish_example(shell, source)
    title = "Tavrin Widget (medium)"

    shell.spawn(["/usr/bin/python3", "-c", e2e.STAND_IN_WINDOW, "normal", "Cover", "0", "0", "600", "400",
                 e2e.COVER], "cover.log", GDK_BACKEND="wayland")
    e2e.wait_until(lambda: shell.window("Cover"), "the normal window")
    # Desktop icons drawn by another extension's window, kept at the bottom.
    shell.probe("StartDesktopIcons", json.dumps(["/usr/bin/python3", "-c", e2e.STAND_IN_WINDOW, "normal", ICONS,
                                                 "0", "0", *map(str, wayland.SCREEN), "3465a4"]))
    e2e.wait_until(lambda: (shell.window(ICONS) or {}).get("skipTaskbar"), "the desktop-icons window")
    # Another program's window with the widget's title is not the widget's.
    shell.spawn(["/usr/bin/python3", "-c", e2e.STAND_IN_WINDOW, "normal", "Tavrin Widget (small)", "0", "0", "200",
                 "200", "808080"], "copy.log", GDK_BACKEND="wayland")
    copy = e2e.wait_until(lambda: shell.window("Tavrin Widget (small)"), "the look-alike window")
    e2e.check(not copy["skipTaskbar"] and copy["inSwitcher"], f"the look-alike was treated as the widget: {copy}")

    def start(*options):
        result = shell.run(widget, "host", "--family", "medium", "--container", shell.container, *options,
                           GDK_BACKEND="wayland")
        e2e.check(result.returncode == 0 and "desktop extension shows the medium widget" in result.stdout,
                  f"the start from a terminal said {result.returncode} {result.stdout!r} {result.stderr!r}")

    start("--position", f"{WIDGET_AT[0]},{WIDGET_AT[1]}")
    # Taken in hand when it is first shown.
    e2e.wait_until(lambda: (shell.window(title) or {}).get("skipTaskbar"), "the widget's window out of the taskbar")
    shown = shell.window(title)
    e2e.check(shown["allWorkspaces"] and not shown["inSwitcher"],
              f"the widget's window is not kept as a desktop widget: {shown}")
    e2e.check((shown["x"], shown["y"]) == WIDGET_AT, f"--position {WIDGET_AT} put it at {shown['x']},{shown['y']}")
    e2e.check(on_the_desktop(shell.windows(), title), f"the widget is above the normal window: {shell.windows()}")

    # Activated, as a click on it does, it is raised and lowered again at once.
    shell.probe("Activate", title)
    e2e.wait_until(lambda: shell.window(title)["focused"], "the widget to have the keyboard")
    e2e.check(on_the_desktop(shell.windows(), title), "activating the widget raised it above the normal window")

    # A click on the desktop's icons leaves the widget above them.
    shell.probe("Activate", ICONS)
    e2e.wait_until(lambda: shell.window(ICONS)["focused"], "the desktop icons to have the keyboard")
    e2e.check(on_the_desktop(shell.windows(), title), f"a click on the desktop icons hid the widget: {shell.windows()}")

    # Disabled and enabled again (as the lock screen does), the extension
    # finds the widget's window and keeps it below as before.
    shell.probe("Reenable", os.path.basename(extension))
    shell.probe("Activate", title)
    e2e.wait_until(lambda: shell.window(title)["focused"], "the widget to have the keyboard again")
    e2e.check(on_the_desktop(shell.windows(), title), "after the extension came back, activation raised the widget")

    # Keyboard users reach it through Ctrl+Alt+Tab, and through host --focus
    # bound to a shortcut: it comes above with the keyboard, and goes back
    # below once the keyboard leaves it.
    def forward_then_back(what):
        e2e.wait_until(lambda: shell.window(title)["focused"] and below(shell.windows(), "Cover", title),
                       f"the widget above the normal window with the keyboard after {what}")
        shell.probe("Activate", "Cover")
        e2e.wait_until(lambda: on_the_desktop(shell.windows(), title), f"the widget back below after {what}")

    shell.probe("SwitchTo", title)
    forward_then_back("Ctrl+Alt+Tab")
    focus = shell.run(widget, "host", "--family", "medium", "--container", shell.container, "--focus",
                      GDK_BACKEND="wayland")
    e2e.check(focus.returncode == 0, f"host --focus said {focus.stdout!r} {focus.stderr!r}")
    forward_then_back("host --focus")

    # Moved (as a drag leaves it), the shell says where it went and the host
    # remembers it.
    moved = (WIDGET_AT[0] + 80, WIDGET_AT[1] + 40)
    shell.probe("Move", title, *moved)
    state = os.path.join(shell.environment["XDG_STATE_HOME"], "tavrin-widget", "places.json")

    def remembered():
        if not os.path.exists(state):
            return None
        with open(state) as file:
            place = json.load(file)["places"][0]
        return (place.get("x"), place.get("y"))

    e2e.wait_until(lambda: remembered() == moved, f"the place {moved} remembered after the move")
    e2e.check(on_the_desktop(shell.windows(), title), "a move raised the widget above the normal window")

    # A second start shows the widget a moment, keeps the keyboard where it
    # was and adds no second widget.
    start()
    e2e.wait_until(lambda: below(shell.windows(), "Cover", title), "the widget shown by a second start")
    e2e.check(shell.window("Cover")["focused"], "a second start moved the keyboard")
    e2e.wait_until(lambda: on_the_desktop(shell.windows(), title), "the widget back below after a second start",
                   limit=5.0)
    e2e.check(len([w for w in shell.windows() if w["title"] == title]) == 1, "a second start added a widget")

    # Started again, it comes back where it was left.
    def hosts():
        return subprocess.run(["pgrep", "-u", wayland.USER, "-f", "tavrin-widget-host host --family medium"],
                              capture_output=True, text=True).stdout.split()

    # The second start's host leaves once it has asked the first to show itself.
    e2e.wait_until(lambda: len(hosts()) == 1, "one host for the medium widget")
    os.kill(int(hosts()[0]), signal.SIGTERM)
    e2e.wait_until(lambda: shell.window(title) is None, "the widget gone")
    start()

    def placed_again():
        again = shell.window(title)
        return again and again["skipTaskbar"] and (again["x"], again["y"]) == moved

    e2e.wait_until(placed_again, f"the widget back at {moved} after a restart")
    e2e.check(on_the_desktop(shell.windows(), title), f"restarted, the widget is not on the desktop: {shell.windows()}")


def without_the_extension_it_gives_way_once_enabled(shell, source, extension):
    """A widget started while the extension is off is a plain window that says
    how to enable it; enabled then (by the command it names, or by its menu,
    which asks the shell the same), the shell's widget takes its place. Its
    menu itself is not driven: input of virtual devices does not reach clients
    in the headless shell."""
    shell.probe("Disable", os.path.basename(extension))
    publish_example(shell, source)
    title = "Tavrin Widget (medium)"
    widget = os.path.join(shell.bundle, "bin", "tavrin-widget")
    plain = shell.spawn([widget, "host", "--family", "medium", "--container", shell.container], "plain.log",
                        GDK_BACKEND="wayland")
    shown = e2e.wait_until(lambda: shell.window(title), "the plain window")
    e2e.check(not shown["skipTaskbar"], f"the widget was kept as a desktop widget without the extension: {shown}")
    e2e.wait_until(lambda: "gnome-extensions enable" in wayland.log_of(plain), "the line saying how to enable it")

    enabled = shell.run("gnome-extensions", "enable", os.path.basename(extension))
    e2e.check(enabled.returncode == 0, f"gnome-extensions enable said {enabled.stdout!r} {enabled.stderr!r}")
    e2e.wait_until(lambda: plain.poll() is not None, "the plain window's host to give way")
    e2e.check(plain.returncode == 0, f"the plain window's host ended with {plain.returncode}")
    e2e.wait_until(lambda: (shell.window(title) or {}).get("skipTaskbar"), "the shell's widget in its place")
    e2e.check(len([w for w in shell.windows() if w["title"] == title]) == 1, "the plain window stayed")


# Starts a desktop entry, or one of its actions, as a desktop's launcher does.
LAUNCH = r"""
import sys
from gi.repository import Gio
entry = Gio.DesktopAppInfo.new_from_filename(sys.argv[1])
if len(sys.argv) > 2:
    entry.launch_action(sys.argv[2], Gio.AppLaunchContext())
else:
    entry.launch([], Gio.AppLaunchContext())
"""


def every_start_path_hands_the_widget_to_the_shell(shell, source, extension):
    """The package's desktop entry and each of its actions, as the desktop
    launches them (an autostart entry is launched the same way), reach the
    shell's widget: a started widget is kept by the shell, a second start adds
    none, and the focus action gives it the keyboard, also out of the overview,
    which the shell starts in."""
    with open(os.path.join(source, "data", "tavrin-widget.desktop.in")) as file:
        entry = (file.read().replace("@TAVRIN_INSTALLED_COMMAND@", os.path.join(shell.bundle, "bin", "tavrin-widget"))
                 .replace("@TAVRIN_APPLICATION_ID@", "app.tavrin.Tavrin.Widget"))
    path = os.path.join(shell.work, "app.tavrin.Tavrin.Widget.desktop")
    with open(path, "w") as file:
        file.write(entry)
    os.chmod(path, 0o644)

    def launch(*action):
        result = shell.run("/usr/bin/python3", "-c", LAUNCH, path, *action)
        e2e.check(result.returncode == 0, f"launching {action or 'the entry'} said {result.stderr!r}")

    def kept(size):
        return (shell.window(f"Tavrin Widget ({size})") or {}).get("skipTaskbar")

    shell.spawn(["/usr/bin/python3", "-c", e2e.STAND_IN_WINDOW, "normal", "Cover", "0", "0", "600", "400",
                 e2e.COVER], "cover.log", GDK_BACKEND="wayland")
    e2e.wait_until(lambda: shell.window("Cover"), "the normal window")
    launch()
    e2e.wait_until(lambda: kept("small"), "the entry's small widget kept by the shell")
    for action in ("medium", "large"):
        launch(action)
        e2e.wait_until(lambda: kept(action), f"the {action} action's widget kept by the shell")
    shell.probe("Activate", "Cover")
    e2e.wait_until(lambda: shell.window("Cover")["focused"], "the normal window to have the keyboard")
    e2e.check(shell.probe("InOverview") == "(true,)", "the shell did not start in the overview")
    launch("focus")
    e2e.wait_until(lambda: shell.probe("InOverview") == "(false,)" and shell.window("Tavrin Widget (small)")["focused"],
                   "the focus action's keyboard once the overview is gone")
    time.sleep(e2e.SETTLE)
    e2e.check(shell.window("Tavrin Widget (small)")["focused"], f"the widget lost the keyboard: {shell.windows()}")
    e2e.check(len([w for w in shell.windows() if w["title"].startswith("Tavrin Widget")]) == 3,
              f"a start added a widget: {shell.windows()}")


if __name__ == "__main__":
    sys.exit(wayland.run(lambda bundle, extension: GnomeShell(bundle, extension),
                         {"the_extension_keeps_the_widget_on_the_desktop": test,
                          "without_the_extension_it_gives_way_once_enabled": without_the_extension_it_gives_way_once_enabled,
                          "every_start_path_hands_the_widget_to_the_shell": every_start_path_hands_the_widget_to_the_shell}, ("gnome-shell", "gsettings", "gdbus", "gnome-extensions"),
                         "EXTENSION_DIR"))
