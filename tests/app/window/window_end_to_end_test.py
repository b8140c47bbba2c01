#!/usr/bin/python3
"""End-to-end tests of the main application's window and of a first start:
`tavrin open` in a real X server (Xvfb) on a private session bus, driven by
the keyboard alone with xdotool and read through the accessibility bus, as a
screen reader reads it.

Run one scenario: window_end_to_end_test.py BUNDLE_DIR SOURCE_DIR DATA_DIR
SCENARIO, where DATA_DIR holds the build's desktop entries. Exits 77 (a skip)
only when Xvfb is not installed."""

import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "host"))
import host_end_to_end_test as e2e  # noqa: E402
from host_end_to_end_test import Failure, check, wait_until  # noqa: E402

SKIPPED = 77
WINDOW_TITLE = "Tavrin"
# What the accessibility bus names the window's program: its application id.
APPLICATION_ID = "app.tavrin.Tavrin"
# The bit of AT-SPI's state set that says a node has the keyboard.
FOCUSED_STATE = 12
# More Tab presses than the window has controls for a few habits.
LONGEST_TAB_WALK = 60


# --- reading the window as a screen reader does -----------------------------

def accessible_tree():
    """(application, role, name, focused) of every node offered on the
    accessibility bus, depth first."""
    return [(application, role, name, bool(states >> FOCUSED_STATE & 1))
            for application, role, name, _, states in e2e.accessible_walk() or []]


def window_nodes():
    return [node[1:] for node in accessible_tree() if node[0] == APPLICATION_ID]


def buttons():
    return [name for role, name, _ in window_nodes() if role == "push button"]


def labels():
    return [name for role, name, _ in window_nodes() if role == "label"]


def focused():
    names = [name for _, name, has_focus in window_nodes() if has_focus]
    return names[0] if names else None


# --- the session -------------------------------------------------------------

class AppSession:
    """The test's own X server, session bus, data directory and container."""

    def __init__(self, bundle, source, data):
        self.session = e2e.Session(bundle)
        self.bundle, self.source, self.data = bundle, source, data
        self.environment = self.session.environment
        self.tavrin = os.path.join(bundle, "bin", "tavrin")
        self.container = self.session.container

    def close(self):
        self.session.close()

    def run(self, *arguments, container=True):
        options = ["--container", self.container] if container else []
        result = subprocess.run([self.tavrin, arguments[0], *options, *arguments[1:]], env=self.environment,
                                capture_output=True, text=True, timeout=60)
        check(result.returncode == 0, f"tavrin {' '.join(arguments)} exited {result.returncode}: {result.stderr}")
        return result.stdout

    def snapshot(self):
        with open(os.path.join(self.container, "widget-snapshot.json")) as file:
            return json.load(file)

    def published(self):
        return [(habit["name"], habit["state"]) for habit in self.snapshot()["habits"]]

    def open_window(self, *options):
        log = open(os.path.join(self.session.work, f"window-{len(self.session.processes)}.out"), "w+")
        process = subprocess.Popen([self.tavrin, "open", *options, "tavrin://open"], env=self.environment,
                                   stdout=log, stderr=subprocess.STDOUT, text=True)
        process.log = log
        self.session.processes.append(process)
        return process

    def windows(self):
        return self.session.tool("xdotool", "search", "--onlyvisible", "--name", f"^{WINDOW_TITLE}$").stdout.split()

    def keys(self, *names):
        result = self.session.tool("xdotool", "key", "--delay", "60", *names)
        check(result.returncode == 0, f"xdotool key failed: {result.stderr}")

    def type(self, text):
        result = self.session.tool("xdotool", "type", "--delay", "30", text)
        check(result.returncode == 0, f"xdotool type failed: {result.stderr}")

    def tab_to(self, name):
        """Tab until the control named `name` has the keyboard."""
        for _ in range(LONGEST_TAB_WALK):
            if focused() == name:
                return
            self.keys("Tab")
            time.sleep(0.1)
        raise Failure(f"Tab never reached \"{name}\"; the window offers {buttons()}")

    # Xvfb runs no window manager, so the test hands the keyboard to each new
    # window as a window manager would.
    def focus(self, window):
        self.session.tool("xdotool", "windowfocus", "--sync", window)

    def dialog(self, title):
        dialog = wait_until(lambda: self.session.tool("xdotool", "search", "--onlyvisible", "--name",
                                                      f"^{title}$").stdout.split(), f"the \"{title}\" form")[0]
        self.focus(dialog)
        return dialog

    def dialog_closed(self, title):
        wait_until(lambda: not self.session.tool("xdotool", "search", "--onlyvisible", "--name",
                                                 f"^{title}$").stdout.split(), f"the \"{title}\" form to close")
        self.focus(self.windows()[0])


def start_window(app):
    process = app.open_window("--container", app.container)
    app.focus(wait_until(app.windows, "the window")[0])
    wait_until(lambda: "Add habit" in buttons(), "screen readers to be offered the window", interval=0.5)
    return process


def add_by_keyboard(app, name, *steps):
    """Alt+A, the name, then each step (keys, or text to type), then Enter."""
    app.keys("alt+a")
    app.dialog("Add habit")
    wait_until(lambda: focused() == "Name", "the name field to have the keyboard", interval=0.2)
    app.type(name)
    for step in steps:
        if isinstance(step, tuple):
            app.keys(*step)
        else:
            app.type(step)
    app.keys("Return")
    app.dialog_closed("Add habit")


# --- scenarios ----------------------------------------------------------------

def the_keyboard_alone_adds_edits_reorders_presses_and_archives(app):
    window = start_window(app)
    check("No habits yet: add one with Add habit (Alt+A)." in labels(), f"the empty window reads {labels()}")

    add_by_keyboard(app, "Read", ("alt+i", "ctrl+a"), "book.fill")
    add_by_keyboard(app, "Water", ("alt+k", "space", "Down", "Return", "alt+t", "ctrl+a"), "8",
                    ("alt+u",), "glasses")
    wait_until(lambda: app.published() == [("Read", "open"), ("Water", "open")], "both habits published")
    habits = {habit["name"]: habit for habit in app.snapshot()["habits"]}
    check(habits["Read"]["icon"] == "sf:book.fill", f"the icon chosen was stored as {habits['Read']['icon']}")
    check((habits["Water"]["kind"], habits["Water"]["target"], habits["Water"]["unit"]) == ("count", 8, "glasses"),
          f"the count form stored {habits['Water']}")
    wait_until(lambda: "0 of 8 glasses, not done" in labels(), "the count's progress read out")

    # Enter on an empty name says why, in the form; Escape leaves it.
    app.keys("alt+a")
    app.dialog("Add habit")
    app.keys("Return")
    wait_until(lambda: "name: it is empty" in [name for role, name, _ in window_nodes() if role == "label"],
               "the form to say why it refused")
    app.keys("Escape")
    app.dialog_closed("Add habit")

    app.tab_to("Move Water up")
    app.keys("space")
    wait_until(lambda: [name for name, _ in app.published()] == ["Water", "Read"], "Water moved up")
    # The keyboard stays on the same button of the same habit.
    wait_until(lambda: focused() == "Move Water up", "the focus to stay on the moved habit", interval=0.2)

    app.tab_to("Done: Read")
    app.keys("space")
    wait_until(lambda: ("Read", "done") in app.published(), "Read pressed done")
    wait_until(lambda: focused() == "Undo: Read", "the press button to offer undo", interval=0.2)

    app.tab_to("Edit Read")
    app.keys("space")
    app.dialog("Edit Read")
    app.keys("alt+n", "ctrl+a")
    app.type("Read a chapter")
    app.keys("Return")
    app.dialog_closed("Edit Read")
    wait_until(lambda: ("Read a chapter", "done") in app.published(), "the edit published")

    app.tab_to("Archive Water")
    app.keys("space")
    wait_until(lambda: app.published() == [("Read a chapter", "done")], "Water archived")
    check("Archive Water" not in buttons(), f"the archived habit is still listed: {buttons()}")
    listed = app.run("list", "--all", container=False)
    check("Water (archived)" in listed, f"tavrin list --all shows {listed}")

    # Ctrl+W closes it, and the program ends cleanly (under the sanitizers, leak-free).
    app.keys("ctrl+w")
    check(window.wait(timeout=e2e.WAIT_LIMIT) == 0, f"the window's program exited {window.returncode}")


def a_second_open_raises_the_window_and_starts_no_other(app):
    app.run("add", "Stretch")
    first = start_window(app)
    window = app.windows()[0]
    # A window of another program on top of it.
    cover = subprocess.Popen(["xmessage", "-geometry", "900x700+0+0", "cover"], env=app.environment,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    app.session.processes.append(cover)
    cover_window = wait_until(lambda: app.session.tool("xdotool", "search", "--onlyvisible", "--name", "^xmessage$")
                              .stdout.split(), "the covering window")[0]

    def above(upper, lower):
        tree = app.session.tool("xwininfo", "-root", "-children").stdout
        # xwininfo lists the root's children topmost first.
        ids = [int(line.split()[0], 16) for line in tree.splitlines() if line.strip().startswith("0x")]
        return ids.index(int(upper)) < ids.index(int(lower))

    wait_until(lambda: above(cover_window, window), "the cover above the window")
    # A press in the widget, parked while the window is open, is applied by the second open.
    app.session.run("press", "--container", app.container, "--habit", app.snapshot()["habits"][0]["id"],
                    "--day", str(app.snapshot()["day"]))
    second = app.open_window("--container", app.container)
    check(second.wait(timeout=e2e.WAIT_LIMIT) == 0, f"the second open exited {second.returncode}")
    wait_until(lambda: above(window, cover_window), "the window raised above the cover")
    check(len(app.windows()) == 1 and first.poll() is None, f"the second open left windows {app.windows()}")
    wait_until(lambda: app.published() == [("Stretch", "done")] and not app.session.parked(),
               "the parked press applied by the second open")


# --- the first start: the package installed and nothing else ------------------

APPLICATION_ENTRY = "app.tavrin.Tavrin.desktop"


def install_desktop_entries(app):
    """The build's desktop entries where the package puts them, with the
    cache the package's trigger writes, so that GIO resolves tavrin: to the
    application as on an installed system; the test's stand-in handler goes."""
    os.remove(os.path.join(app.environment["XDG_DATA_HOME"], "applications", "tavrin-test-opener.desktop"))
    os.remove(os.path.join(app.environment["XDG_CONFIG_HOME"], "mimeapps.list"))
    share = os.path.join(app.session.work, "share")
    applications = os.path.join(share, "applications")
    os.makedirs(applications)
    shutil.copy(os.path.join(app.data, APPLICATION_ENTRY), applications)
    subprocess.run(["update-desktop-database", applications], check=True, timeout=60)
    app.environment["XDG_DATA_DIRS"] = share + ":/usr/share"
    query = subprocess.run(["gio", "mime", "x-scheme-handler/tavrin"], env=app.environment, capture_output=True,
                           text=True, timeout=60).stdout
    check(APPLICATION_ENTRY in query, f"GIO does not resolve tavrin: to {APPLICATION_ENTRY}: {query}")


def start_widget(app):
    """The medium widget on the app group's own container."""
    log = open(os.path.join(app.session.work, "host.out"), "w+")
    process = subprocess.Popen([app.session.widget, "host", "--family", "medium", "--appearance", "light",
                                "--position", "720,40"], env=app.environment, stdout=log,
                               stderr=subprocess.STDOUT, text=True)
    process.log = log
    app.session.processes.append(process)
    window = wait_until(lambda: app.session._window_titled("Tavrin Widget (medium)", process), "the widget")
    return e2e.Host(app.session, process, window, "medium", 1)


def widget_reads(app):
    return [node[1:] for node in accessible_tree() if node[0] != APPLICATION_ID]


def the_first_start_opens_the_window_and_a_press_reaches_both(app):
    install_desktop_entries(app)
    # No container, no store: a fresh user. The container is the app group's
    # own under the test's private XDG_DATA_HOME.
    app.container = os.path.join(app.environment["XDG_DATA_HOME"], app.session.run("--version").stdout.split(
        "default app group: ")[1].split()[0])
    app.session.container = app.container
    check(not os.path.exists(app.container), "the container exists before the first start")
    app.session.tool("xsetroot", "-solid", "#5E6B7A")
    widget = start_widget(app)
    wait_until(lambda: ("label", "Open Tavrin to see your habits here.", False) in widget_reads(app),
               "the widget's first-start message", interval=0.5)

    widget.click(85, 85)
    wait_until(app.windows, "the window opened by a click on the widget")
    wait_until(lambda: "Add habit" in buttons(), "the window on the accessibility bus", interval=0.5)

    app.run("add", "Drink water", "--kind", "count", "--target", "3", "--icon", "sf:drop.fill", container=False)
    wait_until(lambda: any(role == "push button" and name == "Drink water" for role, name, _ in widget_reads(app)),
               "the habit added on the command line in the widget", interval=0.5)
    wait_until(lambda: "0 of 3, not done" in labels(), "the habit in the window")

    # A habit added in the window reaches the widget within a second.
    app.focus(app.windows()[0])
    add_by_keyboard(app, "Stretch")
    added = time.monotonic()
    wait_until(lambda: any(role == "push button" and name == "Stretch" for role, name, _ in widget_reads(app)),
               "the habit added in the window, in the widget", interval=0.1)
    took = time.monotonic() - added
    check(took < 1.0, f"the habit added in the window took {took:.2f} s to reach the widget")
    print(f"a habit added in the window reached the widget in {took:.2f} s")

    # The window, while it is shown, applies a press in the widget itself.
    control = e2e.buttons(json.loads(app.session.run("inspect", "--family", "medium").stdout)["root"])[0]
    widget.click(*e2e.centre(control["frame"]))
    wait_until(lambda: "1 of 3, not done" in labels(), "the press applied by the window")
    wait_until(lambda: not app.session.parked(), "the press removed from the widget's queue")
    app.session.tool("xdotool", "mousemove", "0", "0")
    picture = os.environ.get("TAVRIN_FIRST_START_PICTURE")
    if picture:
        time.sleep(e2e.SETTLE)
        app.session.tool("import", "-window", "root", "-crop", "1110x470+0+0", "+repage", picture)
    # The window the desktop started is no child of the test's: Ctrl+W closes it.
    app.focus(app.windows()[0])
    app.keys("ctrl+w")
    wait_until(lambda: not app.windows(), "the window to close")

    # With the window closed, the service applies the next press.
    snapshot = os.path.join(app.container, "widget-snapshot.json")
    published = os.stat(snapshot).st_mtime_ns
    service = subprocess.Popen([app.tavrin, "serve"], env=app.environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    app.session.processes.append(service)
    # It watches the queue from before its first publish on.
    wait_until(lambda: os.stat(snapshot).st_mtime_ns != published, "the service's first publish")
    widget.click(*e2e.centre(control["frame"]))
    wait_until(lambda: "2/3" in app.run("today", container=False), "the press applied by the service")
    wait_until(lambda: not app.session.parked(), "the press removed from the widget's queue")

    # A press parked with neither running, then a logout: the next open
    # applies it, once.
    service.terminate()
    service.wait(timeout=e2e.WAIT_LIMIT)
    widget.click(*e2e.centre(control["frame"]))
    wait_until(app.session.parked, "the third press parked")
    e2e.stop_processes([process for process in app.session.processes if process.poll() is None and
                        process is not app.session.processes[0]])
    start_window(app)
    wait_until(lambda: "3 of 3, done" in labels(), "the parked press applied at the next open")
    check(not app.session.parked(), "the press is still parked after the next open applied it")
    today = app.run("today", container=False)
    check("3/3" in today, f"the presses were not applied exactly once each: tavrin today shows {today}")

def main():
    if len(sys.argv) != 5 or sys.argv[4] not in SCENARIOS:
        print(f"usage: {sys.argv[0]} BUNDLE_DIR SOURCE_DIR DATA_DIR SCENARIO\nscenarios: {', '.join(SCENARIOS)}")
        return 2
    bundle, source, data, name = sys.argv[1:]
    if shutil.which("Xvfb") is None:
        print("SKIPPED: Xvfb is not installed")
        return SKIPPED
    if "TAVRIN_E2E_WORK" not in os.environ:
        e2e.private_home()
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable, *sys.argv])
    app = AppSession(bundle, source, data)
    try:
        SCENARIOS[name](app)
    except Failure as failure:
        print(f"FAILED: {failure}")
        for index, process in enumerate(app.session.processes):
            if hasattr(process, "log"):
                process.log.seek(0)
                print(f"--- process {index} output ---\n{process.log.read()}")
        return 1
    finally:
        app.close()
    print("passed")
    return 0


SCENARIOS = {scenario.__name__: scenario for scenario in (
    the_keyboard_alone_adds_edits_reorders_presses_and_archives,
    a_second_open_raises_the_window_and_starts_no_other,
    the_first_start_opens_the_window_and_a_press_reaches_both,
)}

if __name__ == "__main__":
    sys.exit(main())
