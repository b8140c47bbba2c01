#!/usr/bin/python3
"""End-to-end test of `tavrin-widget host` on Wayland: sway with its headless
backend, run with the host and the probes as an unprivileged user (sway
refuses root) with a private XDG_RUNTIME_DIR. Checks the layer surface in the
protocol log and its namespace, the widget at its margins in a grim screenshot, a click through
sway's seat that parks a press, a drag that moves it, and `host --focus`
bringing it above a window with the keyboard (wtype gives the seat a keyboard).

The headless backend has no input devices, so the test's small client
(wayland/virtual_pointer.c) gives the seat a virtual pointer for sway's
cursor commands to drive.

Run: host_wayland_test.py BUNDLE_DIR SOURCE_DIR VIRTUAL_POINTER SCENARIO. A
missing tool is a failure."""

import glob
import json
import os
import pwd
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import host_end_to_end_test as e2e  # noqa: E402

USER = "tavrin-wayland-test"
ORIGIN = (100, 60)
SCREEN = (1280, 800)


def ensure_user():
    try:
        return pwd.getpwnam(USER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", USER],
                       check=True)
        return pwd.getpwnam(USER)


class Compositor:
    def __init__(self, bundle):
        self.account = ensure_user()
        self.work = tempfile.mkdtemp(prefix="tavrin-wayland-")
        os.chmod(self.work, 0o755)
        # A copy the unprivileged user can reach wherever the build tree lies
        # (a clone in /root is closed to it).
        self.bundle = os.path.join(self.work, "bundle")
        shutil.copytree(bundle, self.bundle, symlinks=True)
        self.runtime = os.path.join(self.work, "runtime")
        self.home = os.path.join(self.work, "home")
        self.container = os.path.join(self.work, "container")
        for path in (self.runtime, self.home, self.container):
            os.makedirs(path)
            os.chown(path, self.account.pw_uid, self.account.pw_gid)
        os.chmod(self.runtime, 0o700)
        self.processes = []
        self.environment = {
            "PATH": "/usr/local/bin:/usr/bin:/bin", "HOME": self.home, "XDG_RUNTIME_DIR": self.runtime,
            "XDG_STATE_HOME": os.path.join(self.home, "state"), "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
            "LANGUAGE": "en", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
        }
        # A sanitizer build's options hold for the unprivileged user's runs too,
        # with any suppressions file copied where that user can read it.
        for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if os.environ.get(name):
                self.environment[name] = self.readable_options(os.environ[name])
        # A session bus of the user's own: a second start reaches the running widget over it.
        bus = os.path.join(self.runtime, "bus")
        self.bus = self.spawn(["dbus-daemon", "--session", "--nofork", f"--address=unix:path={bus}"], "bus.log")
        e2e.wait_until(lambda: os.path.exists(bus), "the session bus")
        self.environment["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={bus}"
        self.start()

    def start(self):
        config = os.path.join(self.work, "sway.conf")
        with open(config, "w") as file:
            file.write(f"output HEADLESS-1 resolution {SCREEN[0]}x{SCREEN[1]} position 0 0 scale 1\n"
                       "default_border none\nfocus_follows_mouse no\nxwayland disable\n")
        self.sway = self.spawn(["sway", "--config", config], "sway.log",
                               WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
        e2e.wait_until(lambda: glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock")) and
                       glob.glob(os.path.join(self.runtime, "wayland-*[0-9]")), "sway's sockets")
        self.environment["SWAYSOCK"] = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))[0]
        self.environment["WAYLAND_DISPLAY"] = os.path.basename(
            sorted(glob.glob(os.path.join(self.runtime, "wayland-*[0-9]")))[0])

    def as_user(self, arguments, **extra):
        environment = dict(self.environment, **extra)
        return ["runuser", "-u", USER, "--", "env", "-i",
                *[f"{key}={value}" for key, value in environment.items()], *arguments]

    def spawn(self, arguments, log_name, **extra):
        log = open(os.path.join(self.work, log_name), "w+")
        process = subprocess.Popen(self.as_user(arguments, **extra), stdout=log, stderr=subprocess.STDOUT,
                                   cwd=self.work)
        process.log = log
        self.processes.append(process)
        return process

    def run(self, *arguments, **extra):
        return subprocess.run(self.as_user(list(arguments), **extra), capture_output=True, text=True, timeout=60,
                              cwd=self.work)

    def swaymsg(self, command):
        result = self.run("swaymsg", command)
        e2e.check(result.returncode == 0, f"swaymsg {command}: {result.stdout} {result.stderr}")

    def screenshot(self, x, y, width, height):
        path = os.path.join(self.runtime, "shot.png")
        result = self.run("grim", "-g", f"{x},{y} {width}x{height}", path)
        e2e.check(result.returncode == 0, f"grim failed: {result.stderr}")
        return e2e.read_png(path)

    def readable_options(self, options):
        parts = []
        for part in options.split(":"):
            key, _, value = part.partition("=")
            if key == "suppressions" and value:
                copy = os.path.join(self.work, os.path.basename(value))
                shutil.copyfile(value, copy)
                os.chmod(copy, 0o644)
                part = f"{key}={copy}"
            parts.append(part)
        return ":".join(parts)

    def close(self):
        e2e.stop_processes(self.processes)
        if not os.environ.get("TAVRIN_KEEP"):
            shutil.rmtree(self.work, ignore_errors=True)


def log_of(process):
    process.log.flush()
    process.log.seek(0)
    return process.log.read()


def give_the_seat_a_pointer(compositor, program):
    program = shutil.copy(program, os.path.join(compositor.work, "virtual-pointer"))
    process = subprocess.Popen(compositor.as_user([program]), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, cwd=compositor.work)
    compositor.processes.append(process)
    process.log = open(os.path.join(compositor.work, "pointer.log"), "w+")
    line = process.stdout.readline().strip()
    e2e.check(line == "ready", f"the virtual pointer did not start: {line}")
    return process


def pointer_command(pointer, command):
    pointer.stdin.write(command + "\n")
    pointer.stdin.flush()
    answer = pointer.stdout.readline().strip()
    e2e.check(answer == "ok", f"the virtual pointer answered {answer!r} to {command}")


def write_snapshot(compositor, source):
    path = os.path.join(compositor.container, "widget-snapshot.json")
    with open(path, "w") as file:
        json.dump(e2e.example_snapshot(source), file)
    os.chown(path, compositor.account.pw_uid, compositor.account.pw_gid)


def rendered_widget(compositor, family="medium"):
    widget = os.path.join(compositor.bundle, "bin", "tavrin-widget")
    out = os.path.join(compositor.runtime, "expected.png")
    result = compositor.run(widget, "render", "--family", family, "--appearance", "light", "--container",
                            compositor.container, "--out", out)
    e2e.check(result.returncode == 0, f"render failed: {result.stderr}")
    return e2e.read_png(out)


def shown_at(compositor, expected, at):
    shot = compositor.screenshot(at[0], at[1], expected.width, expected.height)
    return e2e.close_enough(e2e.difference(shot, expected), expected)


def start_host(compositor, log_name, *options):
    widget = os.path.join(compositor.bundle, "bin", "tavrin-widget")
    host = compositor.spawn([widget, "host", "--family", "medium", "--appearance", "light", "--no-watch",
                             "--container", compositor.container, *options], log_name, GDK_BACKEND="wayland")
    return host


def stop_host(compositor, host):
    host.terminate()
    host.wait(timeout=e2e.WAIT_LIMIT)
    compositor.processes.remove(host)
    return log_of(host)


SECOND_OUTPUT = "HEADLESS-2"
# Beside the first, at another size, so that a place on it cannot be one on the first.
SECOND_SCREEN = (1024, 768)


def add_second_output(compositor):
    compositor.swaymsg("create_output")
    compositor.swaymsg(f"output {SECOND_OUTPUT} resolution {SECOND_SCREEN[0]}x{SECOND_SCREEN[1]} "
                       f"position {SCREEN[0]} 0 scale 1")
    # The cursor is drawn into the output it is on, and so into screenshots.
    compositor.swaymsg(f"seat seat0 cursor set {SCREEN[0] - 2} {SCREEN[1] - 2}")


def output_names_the_output_and_position_counts_from_it(compositor, source, pointer_program):
    add_second_output(compositor)
    write_snapshot(compositor, source)
    expected = rendered_widget(compositor)
    cases = [
        (["--output", SECOND_OUTPUT, "--position", "30,40"], (SCREEN[0] + 30, 40), None),
        # Pulled back wholly onto its own output.
        (["--output", SECOND_OUTPUT, "--position", "900,10"],
         (SCREEN[0] + SECOND_SCREEN[0] - expected.width, 10), None),
        (["--output", "GONE", "--position", "30,40"], (30, 40),
         'no monitor named "GONE"; the widget is on the primary one, "HEADLESS-1"'),
    ]
    check_output_cases(compositor, expected, cases)


def check_output_cases(compositor, expected, cases):
    """Each case: the host's options, where the widget shows, what it says of the monitor."""
    for index, (options, at, said) in enumerate(cases):
        host = start_host(compositor, f"host-{index}.log", *options)
        e2e.wait_until(lambda: host.poll() is None and shown_at(compositor, expected, at),
                       f"{' '.join(options)} showing at {at}")
        lines = [line for line in stop_host(compositor, host).splitlines() if "monitor" in line]
        e2e.check(lines == ([f"tavrin-widget host: {said}"] if said else []), f"{' '.join(options)} said {lines}")


def places_file(compositor):
    return os.path.join(compositor.environment["XDG_STATE_HOME"], "tavrin-widget", "places.json")


def remembered_place(compositor):
    try:
        with open(places_file(compositor)) as file:
            return json.load(file)["places"][0]
    except (OSError, ValueError, IndexError, KeyError):
        return None


def drag_by(compositor, pointer, at, steps, step):
    """From `at` (layout coordinates) by `steps` moves of `step`, through the
    virtual pointer: sway holds back its cursor commands' motion while a
    button is down."""
    compositor.swaymsg(f"seat seat0 cursor set {at[0]} {at[1]}")
    pointer_command(pointer, "press")
    for _ in range(steps):
        pointer_command(pointer, f"move {step[0]} {step[1]}")
    pointer_command(pointer, "release")
    compositor.swaymsg(f"seat seat0 cursor set {SCREEN[0] - 2} {SCREEN[1] - 2}")


def the_place_keeps_its_output_and_the_offset_within_it(compositor, source, pointer_program):
    pointer = give_the_seat_a_pointer(compositor, pointer_program)
    add_second_output(compositor)
    write_snapshot(compositor, source)
    expected = rendered_widget(compositor)
    host = start_host(compositor, "host-0.log", "--output", SECOND_OUTPUT, "--position", "30,40")
    at = (SCREEN[0] + 30, 40)
    e2e.wait_until(lambda: shown_at(compositor, expected, at), f"the widget at {at}")
    drag_by(compositor, pointer, (at[0] + 200, at[1] + 12), 8, (10, 5))
    e2e.wait_until(lambda: (remembered_place(compositor) or {}).get("x") == 110,
                   f"the place after the drag remembered, not {remembered_place(compositor)}")
    place = remembered_place(compositor)
    e2e.check((place.get("monitor"), place["x"], place["y"]) == (SECOND_OUTPUT, 110, 80), f"remembered {place}")
    stop_host(compositor, host)

    # Started again without options, it comes back on its own output.
    again = start_host(compositor, "host-1.log")
    at = (SCREEN[0] + 110, 80)
    e2e.wait_until(lambda: again.poll() is None and shown_at(compositor, expected, at), f"the widget back at {at}")
    stop_host(compositor, again)

    # Its output missing, it shows at the same offset on the first one. (sway
    # 1.7's headless outputs fail to commit `output … disable`, so the place
    # names the output sway will create next.)
    missing = "HEADLESS-3"
    with open(places_file(compositor)) as file:
        places = json.load(file)
    places["places"][0]["monitor"] = missing
    with open(places_file(compositor), "w") as file:
        json.dump(places, file)
    alone = start_host(compositor, "host-2.log")
    e2e.wait_until(lambda: alone.poll() is None and shown_at(compositor, expected, (110, 80)),
                   "the widget on the first output")
    # Its output comes while it runs: it goes there.
    compositor.swaymsg("create_output")
    compositor.swaymsg(f"output {missing} mode {SECOND_SCREEN[0]}x{SECOND_SCREEN[1]} "
                       f"position {SCREEN[0] + SECOND_SCREEN[0]} 0")
    at = (SCREEN[0] + SECOND_SCREEN[0] + 110, 80)
    e2e.wait_until(lambda: alone.poll() is None and shown_at(compositor, expected, at),
                   f"the widget on {missing} at {at}")
    said = [line for line in stop_host(compositor, alone).splitlines() if "monitor" in line]
    e2e.check(said == [f'tavrin-widget host: no monitor named "{missing}"; the widget is on the primary '
                       'one, "HEADLESS-1"'], f"it said {said}")


def a_drag_across_outputs_moves_it_to_the_other(compositor, source, pointer_program):
    pointer = give_the_seat_a_pointer(compositor, pointer_program)
    add_second_output(compositor)
    write_snapshot(compositor, source)
    expected = rendered_widget(compositor)
    start = (SCREEN[0] - expected.width - 20, 40)
    host = start_host(compositor, "host.log", "--output", "HEADLESS-1", "--position", f"{start[0]},{start[1]}")
    e2e.wait_until(lambda: shown_at(compositor, expected, start), f"the widget at {start}")
    # 300 to the right: 64 columns left on the first output, 300 on the second.
    drag_by(compositor, pointer, (start[0] + 200, start[1] + 12), 10, (30, 0))
    e2e.wait_until(lambda: (remembered_place(compositor) or {}).get("monitor") == SECOND_OUTPUT,
                   f"the place on {SECOND_OUTPUT} remembered, not {remembered_place(compositor)}")
    place = remembered_place(compositor)
    e2e.check((place["x"], place["y"]) == (0, 40), f"remembered {place}")
    e2e.wait_until(lambda: host.poll() is None and shown_at(compositor, expected, (SCREEN[0], 40)),
                   f"the widget at the corner of {SECOND_OUTPUT}")
    # Off the far edge of the second output: pulled back onto it.
    drag_by(compositor, pointer, (SCREEN[0] + 200, 52), 10, (100, 0))
    end = (SCREEN[0] + SECOND_SCREEN[0] - expected.width, 40)
    e2e.wait_until(lambda: host.poll() is None and shown_at(compositor, expected, end),
                   f"the widget pulled back to {end}")


def on_an_output_of_another_scale_it_is_drawn_sharp(compositor, source, pointer_program):
    pointer = give_the_seat_a_pointer(compositor, pointer_program)
    compositor.swaymsg("create_output")
    # Scale 2: the same logical size as the second output elsewhere.
    compositor.swaymsg(f"output {SECOND_OUTPUT} resolution {SECOND_SCREEN[0] * 2}x{SECOND_SCREEN[1] * 2} "
                       f"position {SCREEN[0]} 0 scale 2")
    compositor.swaymsg(f"seat seat0 cursor set {SCREEN[0] - 2} {SCREEN[1] - 2}")
    write_snapshot(compositor, source)
    widget = os.path.join(compositor.bundle, "bin", "tavrin-widget")
    out = os.path.join(compositor.runtime, "sharp.png")
    result = compositor.run(widget, "render", "--family", "medium", "--appearance", "light", "--scale", "2",
                            "--container", compositor.container, "--out", out)
    e2e.check(result.returncode == 0, f"render failed: {result.stderr}")
    sharp = e2e.read_png(out)
    width = sharp.width // 2
    start = (SCREEN[0] - width - 20, 40)
    host = start_host(compositor, "host.log", "--output", "HEADLESS-1", "--position", f"{start[0]},{start[1]}")
    e2e.wait_until(lambda: host.poll() is None and shown_at(compositor, rendered_widget(compositor), start),
                   f"the widget at {start}")
    # Dragged onto the output of scale 2, its picture there has twice the
    # pixels: drawn again at that scale, not magnified.
    drag_by(compositor, pointer, (start[0] + 200, start[1] + 12), 10, (30, 0))

    def sharp_there():
        # grim takes every output at the largest scale.
        shot = compositor.screenshot(SCREEN[0], 40, width, sharp.height // 2)
        return (shot.width, shot.height) == (sharp.width, sharp.height) and \
            e2e.close_enough(e2e.difference(shot, sharp, 2 * e2e.CORNER), sharp)

    e2e.wait_until(lambda: host.poll() is None and sharp_there(), f"the widget drawn sharp on {SECOND_OUTPUT}")


def layer_surface_shows_clicks_and_moves(compositor, source, pointer_program):
    pointer = give_the_seat_a_pointer(compositor, pointer_program)
    widget = os.path.join(compositor.bundle, "bin", "tavrin-widget")
    snapshot = e2e.example_snapshot(source)
    path = os.path.join(compositor.container, "widget-snapshot.json")
    with open(path, "w") as file:
        json.dump(snapshot, file)
    os.chown(path, compositor.account.pw_uid, compositor.account.pw_gid)

    def rendered():
        out = os.path.join(compositor.runtime, "expected.png")
        result = compositor.run(widget, "render", "--family", "medium", "--appearance", "light", "--container",
                                compositor.container, "--out", out)
        e2e.check(result.returncode == 0, f"render failed: {result.stderr}")
        return e2e.read_png(out)

    host = compositor.spawn([widget, "host", "--family", "medium", "--appearance", "light", "--no-watch",
                             "--container", compositor.container, "--position", f"{ORIGIN[0]},{ORIGIN[1]}"],
                            "host.log", WAYLAND_DEBUG="1", GDK_BACKEND="wayland")
    e2e.wait_until(lambda: "zwlr_layer_shell_v1" in log_of(host) and "get_layer_surface" in log_of(host),
                   "the layer surface in the protocol log")
    e2e.check(host.poll() is None, f"the host exited: {log_of(host)[-2000:]}")
    # Compositors' rules know the surface by its namespace, the application id.
    requests = [line for line in log_of(host).splitlines() if "get_layer_surface" in line]
    application_id = e2e.application_id(compositor.bundle)
    e2e.check(requests and requests[0].rstrip().endswith(f'"{application_id}")'),
              f"the layer surface's namespace is not {application_id}: {requests[:1]}")

    # sway draws its cursor into the output, and so into grim's screenshots.
    def park_cursor():
        compositor.swaymsg(f"seat seat0 cursor set {SCREEN[0] - 2} {SCREEN[1] - 2}")

    park_cursor()

    def shows(expected, at):
        shot = compositor.screenshot(at[0], at[1], expected.width, expected.height)
        return e2e.close_enough(e2e.difference(shot, expected), expected)

    before = rendered()
    e2e.wait_until(lambda: shows(before, ORIGIN), "the widget at its margins in a screenshot")

    control = e2e.open_check_control(Session(compositor), "medium")
    x, y = e2e.centre(control["frame"])
    compositor.swaymsg(f"seat seat0 cursor set {ORIGIN[0] + int(x)} {ORIGIN[1] + int(y)}")
    compositor.swaymsg("seat seat0 cursor press button1")
    compositor.swaymsg("seat seat0 cursor release button1")
    queue = os.path.join(compositor.container, "pending-actions")
    e2e.wait_until(lambda: os.path.isdir(queue) and [n for n in os.listdir(queue) if n.endswith(".json")],
                   "a press parked by a click through sway's seat")
    after = rendered()
    park_cursor()
    e2e.wait_until(lambda: shows(after, ORIGIN), "the pressed control shown")

    # A drag from a place outside the controls moves the surface by its margins.
    # sway holds back the motion of its cursor commands while a button is down,
    # so the drag goes through the virtual pointer, as a mouse's would.
    compositor.swaymsg(f"seat seat0 cursor set {ORIGIN[0] + 200} {ORIGIN[1] + 12}")
    pointer_command(pointer, "press")
    for _ in range(8):
        pointer_command(pointer, "move 10 5")
    pointer_command(pointer, "release")
    park_cursor()
    moved = (ORIGIN[0] + 80, ORIGIN[1] + 40)
    place = e2e.wait_until(lambda: remembered_place(compositor), "the place remembered after the drag")
    e2e.check((place["x"], place["y"]) == moved, f"the drag left the widget at {place}, not {moved}")
    e2e.wait_until(lambda: shows(after, moved), "the widget at its new margins in a screenshot")

    # --focus brings it above a window that covers it, with the keyboard on
    # its first control; it goes back below once that window has the keyboard.
    compositor.spawn(["/usr/bin/python3", "-c", e2e.STAND_IN_WINDOW, "normal", "Cover", "0", "0", "600", "400",
                      e2e.COVER], "cover.log", GDK_BACKEND="wayland")
    def covered(at):
        pixel = compositor.screenshot(at[0] + 10, at[1] + 60, 1, 1)
        return bytes(pixel.rows[0][0:3]) == bytes.fromhex(e2e.COVER)

    e2e.wait_until(lambda: covered(moved), "a tiled window over the widget")
    focus = compositor.run(widget, "host", "--family", "medium", "--container", compositor.container, "--focus")
    e2e.check("take the keyboard" in focus.stdout, f"host --focus said {focus.stdout!r} {focus.stderr!r}")
    e2e.wait_until(lambda: not covered(moved), "the widget above the window")
    # The headless seat has a keyboard only while a virtual one is there; the
    # compositor hands it to the widget's surface and the key reaches it.
    # (GTK's key bindings do not match the virtual keyboard's made-up keymap,
    # so the button itself is not pressed here; X11 tests that.)
    typed = compositor.run("wtype", "-s", "300", "-k", "space", "-s", "300")
    e2e.check(typed.returncode == 0, f"wtype failed: {typed.stderr}")
    e2e.wait_until(lambda: re.search(r"wl_keyboard@\d+\.enter\(\d+, wl_surface@[\s\S]*wl_keyboard@\d+\.key\(",
                                     log_of(host)),
                   "the keyboard entering the widget's surface and a key reaching it")
    compositor.swaymsg('[title="^Cover$"] focus')
    e2e.wait_until(lambda: covered(moved), "the widget back below once the window has the keyboard")


class Session:
    """What open_check_control needs: the container and inspect."""

    def __init__(self, compositor):
        self.container = compositor.container
        self.compositor = compositor

    def inspected(self, family):
        widget = os.path.join(self.compositor.bundle, "bin", "tavrin-widget")
        result = self.compositor.run(widget, "inspect", "--family", family, "--container", self.container)
        e2e.check(result.returncode == 0, f"inspect failed: {result.stderr}")
        return json.loads(result.stdout)


SCENARIOS = {scenario.__name__: scenario for scenario in (
    layer_surface_shows_clicks_and_moves,
    output_names_the_output_and_position_counts_from_it,
    the_place_keeps_its_output_and_the_offset_within_it,
    a_drag_across_outputs_moves_it_to_the_other,
    on_an_output_of_another_scale_it_is_drawn_sharp,
)}


def run(make_compositor, scenarios, tools, extra):
    """The compositor tests' command line: BUNDLE_DIR SOURCE_DIR EXTRA SCENARIO,
    run as root (the test makes an unprivileged user for the compositor). A
    missing tool is a failure."""
    if len(sys.argv) != 5 or sys.argv[4] not in scenarios:
        print(f"usage: {sys.argv[0]} BUNDLE_DIR SOURCE_DIR {extra} SCENARIO\nscenarios: {', '.join(scenarios)}")
        return 2
    missing = [tool for tool in (*tools, "runuser", "useradd") if shutil.which(tool) is None]
    if missing:
        print(f"FAILED: missing {', '.join(missing)} (scripts/setup.sh installs them)")
        return 1
    if os.geteuid() != 0:
        print("FAILED: run as root: the test makes an unprivileged user for the compositor")
        return 1
    bundle, source, extra_path = (os.path.abspath(argument) for argument in sys.argv[1:4])
    compositor = None
    try:
        compositor = make_compositor(bundle, extra_path)
        scenarios[sys.argv[4]](compositor, source, extra_path)
    except e2e.Failure as failure:
        print(f"FAILED: {failure}")
        for process in compositor.processes if compositor else []:
            print(f"--- {os.path.basename(process.log.name)} ---\n{log_of(process)[-3000:]}")
        return 1
    finally:
        if compositor:
            compositor.close()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(run(lambda bundle, pointer: Compositor(bundle), SCENARIOS, ("sway", "swaymsg", "grim", "wtype"),
                 "VIRTUAL_POINTER"))
