#!/usr/bin/python3
"""End-to-end tests of `tavrin-widget host`: the live widget in a real X server
(Xvfb) on a private session bus, driven with xdotool and watched through
screenshots, the container and the bus.

Run one scenario: host_end_to_end_test.py BUNDLE_DIR SCENARIO. Exits 77 (a
skip) only when Xvfb is not installed."""

import fcntl
import json
import os
import plistlib
import re
import shutil
import signal
import stat
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import uuid
import zlib

import desktop_files_test as desktop_files

SKIPPED = 77
# Generous limits that only guard against hangs.
WAIT_LIMIT = 20.0
SETTLE = 1.5
ACCESSIBILITY_LEASE = 17.0


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(predicate, what, limit=WAIT_LIMIT, interval=0.05):
    deadline = time.monotonic() + limit
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {limit:.0f} s waiting for {what}")
        time.sleep(interval)


# --- pictures ---------------------------------------------------------------

class Picture:
    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def pixel(self, x, y):
        row = self.rows[y]
        return tuple(row[3 * x:3 * x + 3])


def _unfilter(data, width, height, channels):
    stride = width * channels
    rows, previous, offset = [], bytearray(stride), 0
    for _ in range(height):
        kind = data[offset]
        line = bytearray(data[offset + 1:offset + 1 + stride])
        offset += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 255
            elif kind == 4:
                estimate = left + up - corner
                pa, pb, pc = abs(estimate - left), abs(estimate - up), abs(estimate - corner)
                nearest = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + nearest) & 255
        rows.append(line)
        previous = line
    return rows


def read_png(path):
    """8-bit RGB or RGBA, not interlaced: what libspng and ImageMagick's PNG24/32 write."""
    width, height, channels, rows = read_png_channels(path)
    if channels == 4:
        # Over black; the comparisons leave the soft rounded corners out.
        rows = [bytearray(b for x in range(width)
                          for b in (row[4 * x] * row[4 * x + 3] // 255, row[4 * x + 1] * row[4 * x + 3] // 255,
                                    row[4 * x + 2] * row[4 * x + 3] // 255))
                for row in rows]
    return Picture(width, height, rows)


def read_png_channels(path):
    """The PNG's width, height, channels (3 or 4) and unfiltered rows."""
    with open(path, "rb") as file:
        data = file.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG")
    offset, idat, header = 8, b"", None
    while offset < len(data):
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        body = data[offset + 8:offset + 8 + length]
        offset += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = header
    check(depth == 8 and colour in (2, 6) and interlace == 0, f"{path}: unexpected PNG form {header}")
    channels = 3 if colour == 2 else 4
    return width, height, channels, _unfilter(zlib.decompress(idat), width, height, channels)


CORNER = 24  # a little more than the window's corner radius, in points


def difference(first, second, corner=CORNER):
    """How many pixels differ visibly, leaving out the four rounded corners."""
    check((first.width, first.height) == (second.width, second.height),
          f"sizes differ: {first.width}x{first.height} and {second.width}x{second.height}")
    count = 0
    for y in range(first.height):
        corner_row = y < corner or y >= first.height - corner
        a, b = first.rows[y], second.rows[y]
        if a == b:
            continue
        for x in range(first.width):
            if corner_row and (x < corner or x >= first.width - corner):
                continue
            i = 3 * x
            if max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2])) > 48:
                count += 1
    return count


def close_enough(difference_count, picture):
    # Text edges may be set a little differently on the X server's surface.
    return difference_count <= picture.width * picture.height // 1000


# --- the session ------------------------------------------------------------

def stop_processes(processes):
    """Ends the processes, last started first, killing any that will not go."""
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def private_home():
    """A home and XDG directories of the test's own, set in this process's
    environment, so that the session bus and the services it starts (the
    accessibility bus among them) share nothing with a test running beside it."""
    work = tempfile.mkdtemp(prefix="tavrin-host-e2e-")
    for name, folder in (("HOME", "home"), ("XDG_DATA_HOME", "data"), ("XDG_CONFIG_HOME", "config"),
                         ("XDG_CACHE_HOME", "cache"), ("XDG_RUNTIME_DIR", "runtime"),
                         ("XDG_STATE_HOME", "state")):
        path = os.path.join(work, folder)
        os.makedirs(path, mode=0o700)
        os.environ[name] = path
    os.environ["TAVRIN_E2E_WORK"] = work


def application_id(bundle):
    """The widget's application id, as its bundle declares it."""
    with open(os.path.join(bundle, "Info.plist"), "rb") as file:
        return plistlib.load(file)["CFBundleIdentifier"]


class Session:
    def __init__(self, bundle):
        self.bundle = bundle
        self.widget = os.path.join(bundle, "bin", "tavrin-widget")
        self.application_id = application_id(bundle)
        self.work = os.environ["TAVRIN_E2E_WORK"]
        self.processes = []
        self.environment = dict(os.environ)
        self.environment.update({
            "GDK_BACKEND": "x11",
            # The software renderer paints the same pixels on every machine.
            "GSK_RENDERER": "cairo",
            "LANGUAGE": "en", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
        })
        self.container = os.path.join(self.work, "container")
        os.makedirs(self.container)
        self.opened_log = os.path.join(self.work, "opened.txt")
        self._install_url_handler()
        self._start_display()

    # The desktop's handler for "tavrin:", standing in for the main application.
    def _install_url_handler(self):
        script = os.path.join(self.work, "open-url.sh")
        with open(script, "w") as file:
            file.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{self.opened_log}"\n')
        os.chmod(script, 0o755)
        applications = os.path.join(self.environment["XDG_DATA_HOME"], "applications")
        os.makedirs(applications)
        with open(os.path.join(applications, "tavrin-test-opener.desktop"), "w") as file:
            file.write("[Desktop Entry]\nType=Application\nName=Opener\nNoDisplay=true\n"
                       f"Exec={script} %u\nMimeType=x-scheme-handler/tavrin;\n")
        with open(os.path.join(self.environment["XDG_CONFIG_HOME"], "mimeapps.list"), "w") as file:
            file.write("[Default Applications]\nx-scheme-handler/tavrin=tavrin-test-opener.desktop\n")

    def _start_display(self):
        read_end, write_end = os.pipe()
        # Without auto-repeat, a key held a moment too long on a busy machine
        # is still one press.
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                                   "-nolisten", "tcp", "-noreset", "-r"],
                                  pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.processes.append(server)
        number = b""
        deadline = time.monotonic() + WAIT_LIMIT
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        check(number.strip(), "Xvfb did not start")
        self.environment["DISPLAY"] = ":" + number.decode().strip()

    def close(self):
        stop_processes(self.processes)
        shutil.rmtree(self.work, ignore_errors=True)

    def run(self, *arguments, check_status=True):
        result = subprocess.run([self.widget, *arguments], env=self.environment, capture_output=True, text=True,
                                timeout=60)
        if check_status and result.returncode != 0:
            raise Failure(f"tavrin-widget {' '.join(arguments)} exited {result.returncode}: {result.stderr}")
        return result

    def tool(self, *arguments):
        return subprocess.run(list(arguments), env=self.environment, capture_output=True, text=True, timeout=60)

    def tool_output(self, *arguments):
        """What a tool prints, as bytes."""
        result = subprocess.run(list(arguments), env=self.environment, capture_output=True, timeout=60)
        check(result.returncode == 0, f"{arguments[0]} failed: {result.stderr.decode(errors='replace')}")
        return result.stdout

    # --- the container ---

    def write_snapshot(self, snapshot):
        # Replaced atomically, as the main application does.
        path = os.path.join(self.container, "widget-snapshot.json")
        with open(path + ".new", "w") as file:
            json.dump(snapshot, file)
        os.replace(path + ".new", path)

    def parked(self):
        """The parked presses, without the temporary files of a press being written."""
        queue = os.path.join(self.container, "pending-actions")
        if not os.path.isdir(queue):
            return []
        return sorted(name for name in os.listdir(queue) if name.endswith(".json") and not name.startswith("."))

    # --- the host ---

    def start_host(self, family="medium", *options, appearance="light", monitor_scale=1, shown=None):
        log = open(os.path.join(self.work, f"host-{len(self.processes)}.out"), "w+")
        process = subprocess.Popen([self.widget, "host", "--family", family, "--container", self.container,
                                    "--appearance", appearance, *options],
                                   env=dict(self.environment, GDK_SCALE=str(monitor_scale)), stdout=log,
                                   stderr=subprocess.STDOUT, text=True)
        process.log = log
        self.processes.append(process)
        title = f"Tavrin Widget ({shown or family})"
        window = wait_until(lambda: self._window_titled(title, process), f"the {family} window")
        # Listening on the bus once it owns its host name; a reload of
        # another kind counts the hosts without disturbing them.
        wait_until(lambda: self.listening_hosts("Probe") >= self.running_hosts(), "the host on the bus")
        zoom = float(options[options.index("--scale") + 1]) if "--scale" in options else 1
        return Host(self, process, window, family, zoom * monitor_scale)

    def _window_titled(self, title, process):
        check(process.poll() is None, f"the host exited with {process.poll()}: {self._log(process)}")
        found = self.tool("xdotool", "search", "--onlyvisible", "--name", "^" + title.replace("(", "\\(")
                          .replace(")", "\\)") + "$")
        windows = found.stdout.split()
        return windows[-1] if windows else None

    def running_hosts(self):
        return sum(1 for process in self.processes if hasattr(process, "log") and process.poll() is None)

    def listening_hosts(self, kind="TavrinWidget"):
        output = self.run("reload", "--kind", kind).stdout
        if output.startswith("no widget host"):
            return 0
        return int(output.split(" sent to ")[1].split()[0])

    @staticmethod
    def _log(process):
        process.log.seek(0)
        return process.log.read()

    # --- what the widget should show, drawn by `render` ---

    def rendered(self, family, *options, appearance="light"):
        path = os.path.join(self.work, f"expected-{uuid.uuid4()}.png")
        self.run("render", "--family", family, "--appearance", appearance, "--container", self.container,
                 "--out", path, *options)
        return read_png(path)

    def inspected(self, family):
        return json.loads(self.run("inspect", "--family", family, "--container", self.container).stdout)


class Host:
    def __init__(self, session, process, window, family, zoom):
        self.session, self.process, self.window, self.family, self.zoom = session, process, window, family, zoom

    def geometry(self):
        result = self.session.tool("xdotool", "getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in result.stdout.split())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def screenshot(self):
        width, height = self.geometry()
        result = subprocess.run(["import", "-window", self.window, "-depth", "8", "rgb:-"],
                                env=self.session.environment, capture_output=True, timeout=60)
        check(result.returncode == 0 and len(result.stdout) == width * height * 3,
              f"import failed: {result.stderr.decode(errors='replace')}")
        stride = width * 3
        return Picture(width, height, [result.stdout[y * stride:(y + 1) * stride] for y in range(height)])

    def shows(self, expected):
        return close_enough(difference(self.screenshot(), expected, int(CORNER * self.zoom)), expected)

    def shows_focus_ring(self, expected, frame, margin=2):
        """The drawing matches everywhere but on the edge of `frame` (points),
        and that edge is drawn over all round."""
        shot = self.screenshot()
        x, y, width, height = (value * self.zoom for value in frame)
        left, top, right, bottom = int(x) - margin, int(y) - margin, int(x + width) + margin, int(y + height) + margin
        inner = (int(x) + 4, int(y) + 4, int(x + width) - 4, int(y + height) - 4)
        outside = changed_edge = 0
        for row in range(shot.height):
            for column in range(shot.width):
                a, b = shot.rows[row][3 * column:3 * column + 3], expected.rows[row][3 * column:3 * column + 3]
                if max(abs(p - q) for p, q in zip(a, b)) <= 48:
                    continue
                on_edge = left <= column < right and top <= row < bottom and not (
                    inner[0] <= column < inner[2] and inner[1] <= row < inner[3])
                if on_edge:
                    changed_edge += 1
                elif not (row < CORNER or row >= shot.height - CORNER) or CORNER <= column < shot.width - CORNER:
                    outside += 1
        return outside <= shot.width * shot.height // 1000 and changed_edge >= (width + height)

    def wait_to_show(self, expected, what, limit=WAIT_LIMIT):
        wait_until(lambda: self.shows(expected), what, limit)

    def click(self, x, y):
        result = self.session.tool("xdotool", "mousemove", "--window", self.window, str(int(x)), str(int(y)),
                                   "click", "1")
        check(result.returncode == 0, f"xdotool click failed: {result.stderr}")

    def keys(self, *names):
        self.session.tool("xdotool", "windowfocus", "--sync", self.window)
        result = self.session.tool("xdotool", "key", "--delay", "50", *names)
        check(result.returncode == 0, f"xdotool key failed: {result.stderr}")

    def output(self):
        return Session._log(self.process)

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=WAIT_LIMIT)
        return self.process.returncode


# --- snapshots and controls -------------------------------------------------

def example_snapshot(source):
    with open(os.path.join(source, "data", "example-snapshot.json")) as file:
        snapshot = json.load(file)
    snapshot["validUntil"] = "2999-01-01T00:00:00Z"
    return snapshot


def date_from_now(seconds):
    return time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(time.time() + seconds))


def buttons(node):
    found = [node] if node.get("type") == "button" else []
    for child in node.get("children", []):
        found += buttons(child)
    return found


def centre(frame):
    x, y, width, height = frame
    return x + width / 2, y + height / 2


def open_check_control(session, family):
    """The control of an open check habit, as inspect places it."""
    snapshot = json.load(open(os.path.join(session.container, "widget-snapshot.json")))
    open_checks = {habit["id"] for habit in snapshot["habits"] if habit["kind"] == "check" and habit["state"] == "open"}
    for button in buttons(session.inspected(family)["root"]):
        if button["action"].get("habitID") in open_checks:
            return button
    raise Failure("the example snapshot shows no open check habit's control")


# --- scenarios ----------------------------------------------------------------

def click_on_check_control_parks_press_and_shows_done(session, source):
    session.write_snapshot(example_snapshot(source))
    before = session.rendered("medium")
    host = session.start_host("medium")
    host.wait_to_show(before, "the snapshot")
    control = open_check_control(session, "medium")
    x, y = centre(control["frame"])

    host.click(x, y)

    parked = wait_until(session.parked, "a parked press")
    check(len(parked) == 1, f"one click parked {parked}")
    with open(os.path.join(session.container, "pending-actions", parked[0])) as file:
        press = json.load(file)
    check(press["habitID"] == control["action"]["habitID"] and press["day"] == control["action"]["day"],
          f"the press parked {press} for the control {control['action']}")
    after = session.rendered("medium")
    check(before.pixel(int(x), int(y)) != after.pixel(int(x), int(y)),
          "the control looks the same open and done; the pixel check would prove nothing")
    host.wait_to_show(after, "the habit done")
    shot = host.screenshot()
    seen, wanted = shot.pixel(int(x), int(y)), after.pixel(int(x), int(y))
    check(max(abs(a - b) for a, b in zip(seen, wanted)) <= 48,
          f"the control's centre shows {seen}, the done control {wanted}")


def click_outside_controls_opens_the_main_application(session, source):
    session.write_snapshot(example_snapshot(source))
    host = session.start_host("medium")
    host.wait_to_show(session.rendered("medium"), "the snapshot")
    layout = session.inspected("medium")
    frames = [button["frame"] for button in buttons(layout["root"])]
    width, height = layout["size"]
    point = next((x, y) for y in range(30, int(height) - 30, 7) for x in range(30, int(width) - 30, 7)
                 if not any(fx <= x < fx + fw and fy <= y < fy + fh for fx, fy, fw, fh in frames))

    host.click(*point)

    opened = wait_until(lambda: os.path.exists(session.opened_log) and open(session.opened_log).read().split(),
                        "the desktop to open the URL")
    check(opened == ["tavrin://open"], f"the desktop was asked to open {opened}")
    # Clicks are handled in order: once a control's press shows, a press from
    # the click before it would be parked too.
    control = open_check_control(session, "medium")
    host.click(*centre(control["frame"]))
    wait_until(session.parked, "the control's press")
    host.wait_to_show(session.rendered("medium"), "the control's press shown")
    check(len(session.parked()) == 1, f"a click outside the controls parked a press: {session.parked()}")


def keyboard_reaches_controls_and_presses_them(session, source):
    session.write_snapshot(example_snapshot(source))
    host = session.start_host("medium")
    host.wait_to_show(session.rendered("medium"), "the snapshot")

    seen = set()

    def next_pressed_habit():
        fresh = wait_until(lambda: sorted(set(session.parked()) - seen), "a press from the keyboard")
        check(len(fresh) == 1, f"one key press parked {fresh}")
        seen.update(fresh)
        with open(os.path.join(session.container, "pending-actions", fresh[0])) as file:
            return json.load(file)["habitID"]

    def habits_in_focus_order():
        return [button["action"]["habitID"] for button in buttons(session.inspected("medium")["root"])]

    def frame_of(habit):
        return next(button["frame"] for button in buttons(session.inspected("medium")["root"])
                    if button["action"]["habitID"] == habit)

    first = habits_in_focus_order()[0]
    # No control has the focus until the keyboard asks for one, so Space alone
    # presses nothing.
    host.keys("space")
    host.keys("Tab")
    wait_until(lambda: host.shows_focus_ring(session.rendered("medium"), frame_of(first)),
               "the focus ring on the first control after Tab")
    check(session.parked() == [], "Space parked a press before any control had the focus")
    host.keys("space")
    check(next_pressed_habit() == first, "Tab and Space did not press the first control")
    # The pressed habit may move; the focus moves with it and stays shown.
    host.keys("Return")
    check(next_pressed_habit() == first, "Enter did not press the same habit again")
    wait_until(lambda: host.shows_focus_ring(session.rendered("medium"), frame_of(first)),
               "the focus ring on the pressed habit after the second press")
    order = habits_in_focus_order()
    host.keys("Tab", "space")
    following = order[order.index(first) + 1]
    check(next_pressed_habit() == following, f"Tab did not move to the next control {following}")
    # A click hides the ring; the drawing is then exactly the widget's own.
    x, y = centre(frame_of(following))
    host.click(x, y)
    next_pressed_habit()
    host.wait_to_show(session.rendered("medium"), "the widget without a focus ring after a click")


def replaced_snapshot(source):
    snapshot = example_snapshot(source)
    for habit in snapshot["habits"]:
        habit["name"] = "Renamed " + habit["name"]
        if habit["kind"] == "check":
            habit["state"], habit["value"] = "done", 1
    return snapshot


def without_watch_only_a_reload_shows_a_replaced_snapshot(session, source):
    session.write_snapshot(example_snapshot(source))
    first = session.rendered("medium")
    host = session.start_host("medium", "--no-watch")
    host.wait_to_show(first, "the first snapshot")

    session.write_snapshot(replaced_snapshot(source))
    second = session.rendered("medium")
    check(not close_enough(difference(first, second), first), "the two snapshots look alike")
    time.sleep(SETTLE)
    check(host.shows(first), "without --no-watch's reload, the replaced snapshot showed by itself")
    session.run("reload", "--kind", "SomeOtherWidget")
    time.sleep(SETTLE)
    check(host.shows(first), "a reload of another kind reached the widget")

    reply = session.run("reload").stdout
    check(reply.strip() == 'reload of "TavrinWidget" sent to 1 widget host', f"reload said {reply!r}")
    host.wait_to_show(second, "the replaced snapshot after the reload")


def stale_entry_is_replaced_only_after_a_reload(session, source):
    expired = example_snapshot(source)
    expired["validUntil"] = "2001-01-01T00:00:00Z"
    session.write_snapshot(expired)
    stale = session.rendered("medium")
    host = session.start_host("medium", "--no-watch")
    host.wait_to_show(stale, "the stale message")

    session.write_snapshot(example_snapshot(source))
    fresh = session.rendered("medium")
    time.sleep(SETTLE)
    check(host.shows(stale), "the stale entry was replaced without a reload")
    session.run("reload")
    host.wait_to_show(fresh, "the fresh snapshot after the reload")


def watching_shows_a_replaced_snapshot_by_itself(session, source):
    session.write_snapshot(example_snapshot(source))
    host = session.start_host("medium")
    host.wait_to_show(session.rendered("medium"), "the first snapshot")
    session.write_snapshot(replaced_snapshot(source))
    second = session.rendered("medium")
    started = time.monotonic()
    host.wait_to_show(second, "the replaced snapshot without a reload")
    print(f"replaced snapshot shown after {time.monotonic() - started:.2f} s (screenshot polling included)")


def wakeups(process):
    """How often each thread of the process was scheduled, voluntarily or not."""
    counts = {}
    tasks = f"/proc/{process.pid}/task"
    for task in os.listdir(tasks):
        try:
            with open(os.path.join(tasks, task, "status")) as status:
                fields = dict(line.split(":", 1) for line in status)
        except FileNotFoundError:
            continue
        counts[f"{fields['Name'].strip()} ({task})"] = (int(fields["voluntary_ctxt_switches"]) +
                                                       int(fields["nonvoluntary_ctxt_switches"]))
    return counts


def check_sleeps(host, state, seconds=3.0):
    before = wakeups(host.process)
    time.sleep(seconds)
    woken = {thread: count - before.get(thread, 0) for thread, count in wakeups(host.process).items()
             if count != before.get(thread, 0)}
    check(not woken, f"woke in {seconds:.0f} s {state}: {woken}")


def the_idle_host_sleeps_and_sees_its_container_come_back(session, source):
    # A new install: not even the container's parent exists yet.
    session.container = os.path.join(session.work, "later", "data", "container")
    waiting = session.rendered("medium")
    host = session.start_host("medium")
    started = time.monotonic()
    host.wait_to_show(waiting, "the waiting message")
    # The accessibility bridge keeps what the registry read at the start for
    # 15 s and lets it go on a timer of its own: one wake-up, then none.
    time.sleep(max(SETTLE, ACCESSIBILITY_LEASE - (time.monotonic() - started)))
    check_sleeps(host, "while waiting for its container")

    rounds = (("made after the start", example_snapshot(source)), ("removed and made again", replaced_snapshot(source)))
    watched = session.container
    for made, snapshot in rounds:
        # Drawn from a container of its own, unseen by the host.
        session.container = os.path.join(session.work, "scratch", str(uuid.uuid4()))
        os.makedirs(session.container)
        session.write_snapshot(snapshot)
        expected = session.rendered("medium")
        session.container = watched
        shutil.rmtree(watched, ignore_errors=True)
        time.sleep(0.2)
        os.makedirs(watched)
        session.write_snapshot(snapshot)
        started = time.monotonic()
        host.wait_to_show(expected, f"the snapshot of a container {made}", limit=5)
        print(f"a container {made} shown after {time.monotonic() - started:.2f} s (screenshot polling included)")
        time.sleep(SETTLE)
        check_sleeps(host, f"with its container {made}")

    # The queue made by a press from elsewhere, then nothing.
    day = str(replaced_snapshot(source)["day"])
    session.run("press", "--container", watched, "--habit", first_check_id(source), "--day", day)
    time.sleep(SETTLE)
    check_sleeps(host, "with a queue")


def first_check_id(source):
    return next(habit["id"] for habit in example_snapshot(source)["habits"] if habit["kind"] == "check")


def timeline_asks_again_when_the_snapshot_expires(session, source):
    # The host starts on a lasting snapshot, however slowly; a reload then gives
    # it one that expires soon, which it must show first and then give up.
    session.write_snapshot(example_snapshot(source))
    host = session.start_host("medium", "--no-watch")
    host.wait_to_show(session.rendered("medium"), "the lasting snapshot")

    lifetime = 8
    expiring = replaced_snapshot(source)
    expiring["validUntil"] = date_from_now(lifetime)
    session.write_snapshot(expiring)
    ready = session.rendered("medium")
    stale = session.rendered("medium", "--now", date_from_now(3600))
    session.run("reload")
    host.wait_to_show(ready, "the expiring snapshot after the reload", limit=lifetime - 3)
    host.wait_to_show(stale, "the stale message once validUntil has passed", limit=lifetime + WAIT_LIMIT)


def without_a_session_bus_none_is_started(session, source):
    session.write_snapshot(example_snapshot(source))
    environment = dict(session.environment)
    del environment["DBUS_SESSION_BUS_ADDRESS"]
    environment["XDG_RUNTIME_DIR"] = os.path.join(session.work, "runtime-without-bus")
    os.makedirs(environment["XDG_RUNTIME_DIR"], mode=0o700)
    log = open(os.path.join(session.work, "host-without-bus.out"), "w+")
    process = subprocess.Popen([session.widget, "host", "--family", "medium", "--container", session.container,
                                "--appearance", "light"], env=environment, stdout=log, stderr=subprocess.STDOUT,
                               text=True)
    process.log = log
    session.processes.append(process)
    window = wait_until(lambda: session._window_titled("Tavrin Widget (medium)", process), "the medium window")
    host = Host(session, process, window, "medium", 1)
    host.wait_to_show(session.rendered("medium"), "the widget without a session bus")

    # GLib and libdbus would run dbus-launch, whose babysitter stays with the display.
    display = ("DISPLAY=" + session.environment["DISPLAY"]).encode() + b"\0"
    autolaunched = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as file:
                command = file.read()
            with open(f"/proc/{pid}/environ", "rb") as file:
                started_here = display in file.read()
        except OSError:
            continue
        if b"--autolaunch" in command and started_here:
            autolaunched.append(command.replace(b"\0", b" ").decode(errors="replace"))
    check(not autolaunched, f"a session bus was started: {autolaunched}")
    said = session._log(process).count("there is no session bus")
    check(said == 1, f"the missing bus was said {said} times: {session._log(process)}")


def a_sync_never_shows_a_press_twice_or_undone(session, source):
    """A main application holds the container's lock from replacing the
    snapshot to removing the press it applied, for over a second, while the
    widget watches and is asked to reload: every picture shows the press once."""
    snapshot = example_snapshot(source)
    session.write_snapshot(snapshot)
    host = session.start_host("medium")
    host.wait_to_show(session.rendered("medium"), "the snapshot")
    session.run("press", "--container", session.container, "--habit", first_check_id(source), "--day",
                str(snapshot["day"]))
    pressed = session.rendered("medium")
    host.wait_to_show(pressed, "the parked press")
    press = json.loads(session.run("pending", "--container", session.container, "--json").stdout)[0]["id"]
    applied = json.loads(session.run("timeline", "--container", session.container).stdout)["snapshot"]
    applied["validUntil"] = snapshot["validUntil"]

    container = os.open(session.container, os.O_RDONLY | os.O_DIRECTORY)
    try:
        fcntl.flock(container, fcntl.LOCK_EX)
        session.write_snapshot(applied)
        held_until = time.monotonic() + 1.5
        pictures = 0
        while time.monotonic() < held_until:
            session.run("reload")
            check(host.shows(pressed), "while the application synced, the press was shown twice or undone")
            pictures += 1
        session.run("pending", "--container", session.container, "--remove", press)
    finally:
        fcntl.flock(container, fcntl.LOCK_UN)
        os.close(container)
    session.run("reload")
    time.sleep(SETTLE)
    check(host.shows(pressed) and host.shows(session.rendered("medium")), "the synced snapshot")
    print(f"{pictures} pictures while the sync held the container, each with the press once")


def another_users_container_shows_the_waiting_message(session, source):
    if os.geteuid() != 0:
        print("skipped: handing the container to another user needs root")
        return
    session.write_snapshot(example_snapshot(source))
    os.chown(session.container, 65534, 65534)
    empty = os.path.join(session.work, "empty-container")
    os.makedirs(empty)
    path = os.path.join(session.work, "waiting.png")
    session.run("render", "--family", "medium", "--appearance", "light", "--container", empty, "--out", path)
    host = session.start_host("medium")
    host.wait_to_show(read_png(path), "the waiting message, not another user's snapshot")
    said = session._log(host.process).count("a directory of another user")
    check(said == 1, f"the refusal was said {said} times: {session._log(host.process)}")


def press_from_another_process_reloads_every_host(session, source):
    snapshot = example_snapshot(source)
    session.write_snapshot(snapshot)
    medium = session.start_host("medium", "--no-watch")
    small = session.start_host("small", "--no-watch")
    session.tool("xdotool", "windowmove", small.window, "500", "0")
    medium.wait_to_show(session.rendered("medium"), "the medium widget")
    small.wait_to_show(session.rendered("small"), "the small widget")
    check(session.listening_hosts() == 2, "reload did not count two hosts")

    session.run("press", "--container", session.container, "--habit", first_check_id(source), "--day",
                str(snapshot["day"]))

    medium.wait_to_show(session.rendered("medium"), "the press in the medium widget")
    small.wait_to_show(session.rendered("small"), "the press in the small widget")
    medium.close()
    small.close()
    check(session.run("reload").stdout.strip() == "no widget host is listening", "closed hosts still listen")


def click_in_one_widget_reloads_the_others(session, source):
    # Neither watches the container: only the clicked host's reload signal
    # can bring the press to the other.
    session.write_snapshot(example_snapshot(source))
    medium = session.start_host("medium", "--no-watch")
    small = session.start_host("small", "--no-watch")
    session.tool("xdotool", "windowmove", small.window, "500", "0")
    medium.wait_to_show(session.rendered("medium"), "the medium widget")
    unpressed = session.rendered("small")
    small.wait_to_show(unpressed, "the small widget")

    medium.click(*centre(open_check_control(session, "medium")["frame"]))

    wait_until(session.parked, "the click's press")
    pressed = session.rendered("small")
    check(not close_enough(difference(unpressed, pressed), pressed), "the press does not show in the small widget")
    small.wait_to_show(pressed, "the press in the other widget")


def scaled_window_matches_a_render_at_that_scale(session, source):
    session.write_snapshot(example_snapshot(source))
    path = os.path.join(session.work, "scaled.png")
    session.run("render", "--family", "small", "--appearance", "light", "--scale", "2", "--container",
                session.container, "--out", path)
    expected = read_png(path)
    # Zoomed by the option, and on a monitor of scale 2: both drawn at full resolution.
    for options, monitor_scale in ((("--scale", "2"), 1), ((), 2)):
        host = session.start_host("small", *options, monitor_scale=monitor_scale)
        check(host.geometry() == (340, 340), f"a small widget at scale 2 is {host.geometry()} pixels")
        host.wait_to_show(expected, f"the widget at twice the size ({options or 'monitor scale'})")
        host.close()


def click_to_repaint_latency(session, source):
    """A figure, not an assertion: each click must repaint, however long it takes."""
    session.write_snapshot(example_snapshot(source))
    host = session.start_host("medium", "--no-watch", "--trace")
    host.wait_to_show(session.rendered("medium"), "the snapshot")
    x, y = centre(open_check_control(session, "medium")["frame"])
    latencies = []
    for press in range(1, 41):
        host.click(x, y)
        lines = wait_until(lambda: [line for line in host.output().splitlines()
                                    if line.startswith("click-to-repaint")][press - 1:], f"repaint {press}")
        latencies.append(float(lines[0].split()[1]))
    latencies.sort()
    p95 = latencies[max(0, int(round(0.95 * len(latencies))) - 1)]
    print(f"click-to-repaint over {len(latencies)} clicks: median {statistics.median(latencies):.1f} ms, "
          f"p95 {p95:.1f} ms, max {latencies[-1]:.1f} ms")
    stages = {}
    for line in host.output().splitlines():
        if line.startswith("click-to-repaint") and "(" in line:
            for part in line.split("(", 1)[1].rstrip(")").split(", "):
                name, value = part.split()
                stages.setdefault(name, []).append(float(value))
    check(set(stages) == {"park", "signal", "timeline", "layout", "paint", "present"},
          f"--trace did not break the time down: {sorted(stages)}")
    print("median by stage: " + ", ".join(f"{name} {statistics.median(values):.2f} ms"
                                          for name, values in stages.items()))
    check(len(session.parked()) == len(latencies), "a click was not parked")


def accessible_walk():
    """(application, role, name, description, states) of every node screen
    readers are offered, depth first, each node before its children, as a
    reader goes; `states` is AT-SPI's first word of state bits. None while the
    accessibility bus is not up yet."""
    from gi.repository import Gio, GLib
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    try:
        session_bus = Gio.DBusConnection.new_for_address_sync(os.environ["DBUS_SESSION_BUS_ADDRESS"], flags, None,
                                                              None)
        address = session_bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                        GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 10000, None).unpack()[0]
        accessibility = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)

        def call(name, path, method, interface="org.a11y.atspi.Accessible", parameters=None):
            return accessibility.call_sync(name, path, interface, method, parameters, None,
                                           Gio.DBusCallFlags.NONE, 10000, None).unpack()

        def get(name, path, property):
            return call(name, path, "Get", "org.freedesktop.DBus.Properties",
                        GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", property)))[0]

        applications = call("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root", "GetChildren")[0]
    except GLib.Error:
        return None
    found = []
    pending = [(tuple(application), None) for application in reversed(applications)]
    while pending:
        (name, path), owner = pending.pop()
        try:
            label = get(name, path, "Name")
            owner = label if owner is None else owner
            found.append((owner, call(name, path, "GetRoleName")[0], label, get(name, path, "Description"),
                          call(name, path, "GetState")[0][0]))
            pending += [(tuple(child), owner) for child in reversed(call(name, path, "GetChildren")[0])]
        except GLib.Error:
            continue
    accessibility.close_sync(None)
    session_bus.close_sync(None)
    return found


def accessible_nodes(session):
    """(role, name, description) of every node screen readers are offered, in
    reading order; None while the accessibility bus is not up yet."""
    nodes = accessible_walk()
    return None if nodes is None else [(role, name, description) for _, role, name, description, _ in nodes]


def controls_are_announced_as_buttons_with_their_labels(session, source):
    session.write_snapshot(example_snapshot(source))
    host = session.start_host("medium")
    host.wait_to_show(session.rendered("medium"), "the snapshot")
    labels = sorted(button.get("accessibilityLabel") or "" for button in buttons(session.inspected("medium")["root"]))
    check(labels and all(labels), f"inspect shows controls without accessibility labels: {labels}")

    def announced_buttons():
        nodes = accessible_nodes(session)
        return None if nodes is None else sorted(name for role, name, _ in nodes if role in ("push button", "button"))

    wait_until(lambda: announced_buttons() == labels, f"screen readers to be offered the buttons {labels}",
               interval=0.5)


# What the large widget offers screen readers for the example snapshot, in
# reading order: the day's ring and summary, the week, then each habit's row
# as one thing (a button where it can be pressed), its glyph not read apart.
LARGE_EXAMPLE_READING = [
    ("label", "40%", "of today’s habits done"),
    ("label", "Today", ""),
    ("label", "2 of 5 done", ""),
    ("label", "M", "4 of 5 done"),
    ("label", "T", "5 of 5 done"),
    ("label", "W", "3 of 5 done"),
    ("label", "T", "5 of 6 done"),
    ("label", "F", "4 of 5 done"),
    ("label", "S", "6 of 6 done"),
    ("label", "S", "2 of 5 done, Today"),
    ("push button", "Drink water", "Not done, 5 of 8 glasses"),
    ("push button", "Stretch", "Not done"),
    ("push button", "Read", "Done, 30 of 30 minutes"),
    ("label", "Meditate", "Skipped, 0 of 10 minutes"),
    ("label", "No sugar", "Slipped"),
    ("push button", "Journal", "Done"),
]


def screen_readers_hear_every_state_in_reading_order(session, source):
    session.write_snapshot(example_snapshot(source))
    host = session.start_host("large")
    host.wait_to_show(session.rendered("large"), "the snapshot")

    def heard():
        nodes = accessible_nodes(session) or []
        return [node for node in nodes if node[0] in ("label", "push button")]

    try:
        wait_until(lambda: heard() == LARGE_EXAMPLE_READING, "the reading of the large widget", interval=0.5)
    except Failure:
        raise Failure(f"screen readers hear {heard()}")


# --- the desktop window on X11 ------------------------------------------------

def xprop_atoms(session, window, name):
    output = session.tool("xprop", "-id", window, name).stdout
    return set(part.strip() for part in output.split("=", 1)[1].split(",")) if "=" in output else set()


def window_origin(session, window):
    output = session.tool("xwininfo", "-id", window).stdout
    values = dict(line.strip().split(":", 1) for line in output.splitlines() if "Absolute upper-left" in line)
    return int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])


def places(session):
    path = os.path.join(session.environment["XDG_STATE_HOME"], "tavrin-widget", "places.json")
    if not os.path.exists(path):
        return []
    with open(path) as file:
        return json.load(file)["places"]


def remembered(session, started="medium"):
    return next((place for place in places(session) if place["started"] == started), None)


def start_window_manager(session):
    manager = subprocess.Popen(["openbox", "--sm-disable"], env=session.environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    session.processes.append(manager)
    root = lambda: session.tool("xprop", "-root", "_NET_SUPPORTING_WM_CHECK").stdout
    wait_until(lambda: "window id" in root(), "openbox to take the screen")


def drag(session, window, start, by):
    """Screen coordinates: the window moves under the pointer."""
    left, top = window_origin(session, window)
    x, y = left + int(start[0]), top + int(start[1])
    steps = ["mousemove", str(x), str(y), "mousedown", "1"]
    for step in range(1, 5):
        steps += ["sleep", "0.05", "mousemove", str(x + by[0] * step // 4), str(y + by[1] * step // 4)]
    # The window moves with the pointer, so the last place is on the screen.
    steps += ["sleep", "0.1", "mouseup", "1"]
    result = session.tool("xdotool", *steps)
    check(result.returncode == 0, f"xdotool drag failed: {result.stderr}")


def desktop_window_is_below_sticky_shaped_and_placed(session, source):
    """Without a window manager: the hints a window manager reads, the shape, --position."""
    session.write_snapshot(example_snapshot(source))
    host = session.start_host("medium", "--position", "100,50")
    check(xprop_atoms(session, host.window, "_NET_WM_WINDOW_TYPE") == {"_NET_WM_WINDOW_TYPE_DESKTOP"},
          f"window type {xprop_atoms(session, host.window, '_NET_WM_WINDOW_TYPE')}")
    states = xprop_atoms(session, host.window, "_NET_WM_STATE")
    wanted = {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}
    check(wanted <= states, f"window states {states}")
    # Desktops match the window to its desktop entry by its class.
    window_class = session.tool("xprop", "-id", host.window, "WM_CLASS").stdout
    expected_class = f'"{session.application_id}", "{session.application_id}"'
    check(window_class.strip().endswith("= " + expected_class), f"the window's class: {window_class}")
    check(window_origin(session, host.window) == (100, 50), f"--position 100,50 put it at {window_origin(session, host.window)}")
    shape = session.tool("xwininfo", "-id", host.window, "-shape").stdout
    check("No window shape defined" not in shape, f"no window shape without a compositor:\n{shape}")
    host.wait_to_show(session.rendered("medium"), "the snapshot")
    stand_in_window(session, "desktop", "Icons", (0, 0, 1280, 1024), "b07030")
    wait_until(lambda: seen_on_screen(session, host, session.rendered("medium")),
               "the widget above a desktop window started after it")

    # A click in a corner reaches what is below; the one after it, inside, opens the application.
    host.click(1, 1)
    host.click(*point_outside_controls(session))
    opened = wait_until(lambda: os.path.exists(session.opened_log) and open(session.opened_log).read().split(),
                        "the desktop to open the URL")
    check(opened == ["tavrin://open"], f"the corner and the inside together opened {opened}")
    for text in ("0,0,0", "x,1", "1,", "200000,0"):
        result = session.run("host", "--position", text, "--container", session.container, check_status=False)
        check(result.returncode == 2 and "--position" in result.stderr, f"--position {text}: {result.returncode} {result.stderr}")


def corners_take_the_widget_background_without_a_compositor(session, source):
    """Without a compositor the window has no alpha: every pixel inside its
    one-bit shape must be the widget's own, and the rounded edge's pixels its
    background, not a blend with black."""
    session.write_snapshot(example_snapshot(source))
    left, top = 100, 50
    host = session.start_host("medium", "--position", f"{left},{top}")
    expected = session.rendered("medium")
    host.wait_to_show(expected, "the snapshot")
    width, height = expected.width, expected.height
    background = bytes(expected.rows[height // 2][0:3])  # the left edge's middle
    shots = {}
    for desktop in ("white", "black"):
        check(session.tool("xsetroot", "-solid", desktop).returncode == 0, "xsetroot failed")
        time.sleep(SETTLE)
        shots[desktop] = session.tool_output("import", "-window", "root", "-crop",
                                             f"{width}x{height}+{left}+{top}", "-depth", "8", "rgb:-")
        check(len(shots[desktop]) == width * height * 3, f"the root window's picture has {len(shots[desktop])} bytes")

    def pixel(desktop, x, y):
        return shots[desktop][3 * (y * width + x):3 * (y * width + x) + 3]

    def inside(x, y):
        # The desktop shows only outside the shape.
        return 0 <= x < width and 0 <= y < height and pixel("white", x, y) == pixel("black", x, y)

    corner = CORNER
    boxes = [(x, y) for y in list(range(corner)) + list(range(height - corner, height))
             for x in list(range(corner)) + list(range(width - corner, width))]
    outside = [(x, y) for x, y in boxes if not inside(x, y)]
    check(outside, "the corners show no desktop: the window is not shaped")
    edge = [(x, y) for x, y in boxes if inside(x, y)
            and any(not inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))]
    foreign = [(x, y, tuple(pixel("white", x, y))) for x, y in edge
               if max(abs(p - q) for p, q in zip(pixel("white", x, y), background)) > 8]
    check(not foreign, f"{len(foreign)} of the {len(edge)} pixels on the rounded edge are not the widget's "
                       f"background {tuple(background)}, e.g. {foreign[:4]}")


def point_outside_controls(session, family="medium"):
    layout = session.inspected(family)
    frames = [button["frame"] for button in buttons(layout["root"])]
    width, height = layout["size"]
    return next((x, y) for y in range(30, int(height) - 30, 7) for x in range(30, int(width) - 30, 7)
                if not any(fx <= x < fx + fw and fy <= y < fy + fh for fx, fy, fw, fh in frames))


def under_openbox_it_stays_below_moves_and_keeps_its_place(session, source):
    start_window_manager(session)
    session.write_snapshot(example_snapshot(source))
    host = session.start_host("medium", "--position", "200,120")
    states = xprop_atoms(session, host.window, "_NET_WM_STATE")
    check({"_NET_WM_STATE_BELOW", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"} <= states,
          f"openbox's states {states}")
    desktop = session.tool("xprop", "-id", host.window, "_NET_WM_DESKTOP").stdout
    check("_NET_WM_STATE_STICKY" in states or "4294967295" in desktop, f"not on every workspace: {states} {desktop}")
    wait_until(lambda: window_origin(session, host.window) == (200, 120), "the widget at 200,120 under openbox")
    host.wait_to_show(session.rendered("medium"), "the snapshot")

    drag(session, host.window, point_outside_controls(session), (60, 40))
    wait_until(lambda: (remembered(session) or {}).get("x") == 260 and remembered(session)["y"] == 160,
               "the place after the drag remembered")
    check(session.opened_log and not os.path.exists(session.opened_log), "a drag opened the application")

    # A second start of the same family on the same container.
    second = session.run("host", "--family", "medium", "--container", session.container)
    check(second.returncode == 0 and "already shown" in second.stdout and len(second.stdout.splitlines()) == 1,
          f"the second start said {second.stdout!r} {second.stderr!r}")
    # It shows a glimpse of itself above the others; there is still one widget.
    shown = lambda: session.tool("xdotool", "search", "--onlyvisible", "--name", "^Tavrin Widget").stdout.split()
    wait_until(lambda: len(shown()) == 1, "the widget shown again after the second start")
    time.sleep(SETTLE)
    check(len(shown()) == 1, f"{len(shown())} widgets after a second start")
    host.keys("ctrl+w")
    host.process.wait(timeout=WAIT_LIMIT)
    check(host.process.returncode == 0, f"Ctrl+W ended the host with {host.process.returncode}")

    # Started again without --position, it comes back where it was left; a
    # place off every monitor is pulled back onto one.
    again = session.start_host("medium")
    wait_until(lambda: window_origin(session, again.window) == (260, 160), "the remembered place after a restart")
    again.close()
    state_file = os.path.join(session.environment["XDG_STATE_HOME"], "tavrin-widget", "places.json")
    data = json.load(open(state_file))
    data["places"][0].update(x=5000, y=-300)
    json.dump(data, open(state_file, "w"))
    off = session.start_host("medium")
    wait_until(lambda: window_origin(session, off.window) == (1280 - 364, 0), "the place pulled back onto the screen")
    off.close()
    # A file that is not ours is ignored with one warning line.
    with open(state_file, "w") as file:
        file.write("{broken")
    broken = session.start_host("medium")
    broken.wait_to_show(session.rendered("medium"), "the widget despite a broken state file")
    broken.close()
    warnings = [line for line in broken.output().splitlines() if "ignoring" in line]
    check(len(warnings) == 1 and state_file in warnings[0], f"the broken state file gave {warnings}")


def two_monitors(session):
    """Two RandR monitors side by side in the one screen: LEFT, the primary,
    holds the screen's output; RIGHT has none, as a monitor split in two."""
    for arguments in (["--setmonitor", "LEFT", "640/169x1024/271+0+0", "screen"],
                      ["--setmonitor", "RIGHT", "640/169x1024/271+640+0", "none"],
                      ["--output", "screen", "--primary"]):
        result = session.tool("xrandr", *arguments)
        check(result.returncode == 0, f"xrandr {' '.join(arguments)}: {result.stderr}")
    listed = session.tool("xrandr", "--listmonitors").stdout
    check("LEFT" in listed and "RIGHT" in listed, f"the monitors: {listed}")


def output_names_the_monitor_and_position_counts_from_it(session, source):
    two_monitors(session)
    session.write_snapshot(example_snapshot(source))
    width = session.inspected("medium")["size"][0]
    cases = [
        (["--output", "RIGHT", "--position", "20,30"], (660, 30), None),
        # Pulled back wholly onto its own monitor, not onto its neighbour.
        (["--output", "RIGHT", "--position", "500,10"], (1280 - int(width), 10), None),
        (["--output", "GONE", "--position", "20,30"], (20, 30), "no monitor named \"GONE\"; the widget is on "
                                                              "the primary one, \"LEFT\""),
        # Without --output the position keeps counting from the screen's corner.
        (["--position", "700,40"], (700, 40), None),
    ]
    for options, expected, said in cases:
        host = session.start_host("medium", *options)
        wait_until(lambda: window_origin(session, host.window) == expected,
                   f"{' '.join(options)} at {expected}, not {window_origin(session, host.window)}")
        host.close()
        lines = [line for line in host.output().splitlines() if "monitor" in line]
        check(lines == ([f"tavrin-widget host: {said}"] if said else []), f"{' '.join(options)} said {lines}")


def the_place_keeps_its_monitor_and_the_offset_within_it(session, source):
    two_monitors(session)
    session.write_snapshot(example_snapshot(source))
    host = session.start_host("medium", "--output", "RIGHT", "--position", "20,30")
    wait_until(lambda: window_origin(session, host.window) == (660, 30), "the widget on RIGHT")
    host.wait_to_show(session.rendered("medium"), "the snapshot")
    drag(session, host.window, point_outside_controls(session), (40, 20))
    wait_until(lambda: (remembered(session) or {}).get("x") == 60,
               f"the place after the drag remembered, not {remembered(session)}")
    place = remembered(session)
    check((place.get("monitor"), place["x"], place["y"]) == ("RIGHT", 60, 50), f"remembered {place}")
    host.close()

    # Its monitor moves (a monitor with an output is held to it): the widget
    # follows its own.
    for arguments in (["--delmonitor", "RIGHT"], ["--setmonitor", "RIGHT", "640/169x512/135+640+512", "none"]):
        check(session.tool("xrandr", *arguments).returncode == 0, f"xrandr {arguments}")
    again = session.start_host("medium")
    wait_until(lambda: window_origin(session, again.window) == (700, 562),
               f"the widget back on RIGHT, not at {window_origin(session, again.window)}")
    again.close()

    # Its monitor gone, it shows at the same offset on the primary one.
    check(session.tool("xrandr", "--delmonitor", "RIGHT").returncode == 0, "xrandr --delmonitor")
    alone = session.start_host("medium")
    wait_until(lambda: window_origin(session, alone.window) == (60, 50),
               f"the widget on LEFT, not at {window_origin(session, alone.window)}")
    alone.close()
    said = [line for line in alone.output().splitlines() if "monitor" in line]
    check(said == ['tavrin-widget host: no monitor named "RIGHT"; the widget is on the primary one, "LEFT"'],
          f"it said {said}")
    check(remembered(session)["monitor"] == "RIGHT", "starting elsewhere forgot the widget's own monitor")


def a_drag_never_leaves_it_off_every_monitor(session, source):
    """RIGHT is half as tall as the screen: below it lies no monitor."""
    two_monitors(session)
    for arguments in (["--delmonitor", "RIGHT"], ["--setmonitor", "RIGHT", "640/169x512/135+640+0", "none"]):
        check(session.tool("xrandr", *arguments).returncode == 0, f"xrandr {arguments}")
    session.write_snapshot(example_snapshot(source))
    width = int(session.inspected("medium")["size"][0])
    host = session.start_host("medium", "--output", "RIGHT", "--position", "20,30")
    wait_until(lambda: window_origin(session, host.window) == (660, 30), "the widget on RIGHT")
    host.wait_to_show(session.rendered("medium"), "the snapshot")
    # Down into the empty corner: 20 right of LEFT, 118 below RIGHT, so pulled
    # wholly onto LEFT.
    drag(session, host.window, point_outside_controls(session), (0, 600))
    wait_until(lambda: window_origin(session, host.window) == (640 - width, 630),
               f"the widget pulled onto LEFT, not at {window_origin(session, host.window)}")
    wait_until(lambda: (remembered(session) or {}).get("monitor") == "LEFT",
               f"the place on LEFT remembered, not {remembered(session)}")
    place = remembered(session)
    check((place["x"], place["y"]) == (640 - width, 630), f"remembered {place}")


def widgets_started_together_open_apart(session, source):
    two_monitors(session)
    session.write_snapshot(example_snapshot(source))
    families = ("small", "medium", "large")
    # All in the same moment, none with a place of its own.
    processes = []
    for family in families:
        log = open(os.path.join(session.work, f"together-{family}.out"), "w+")
        process = subprocess.Popen([session.widget, "host", "--family", family, "--container", session.container,
                                    "--appearance", "light"], env=session.environment, stdout=log,
                                   stderr=subprocess.STDOUT, text=True)
        process.log = log
        session.processes.append(process)
        processes.append(process)
    frames = []
    for family, process in zip(families, processes):
        window = wait_until(lambda: session._window_titled(f"Tavrin Widget ({family})", process),
                            f"the {family} window")
        width, height = Host(session, process, window, family, 1).geometry()
        frames.append((*window_origin(session, window), width, height))
    for index, (x, y, width, height) in enumerate(frames):
        check(0 <= x and x + width <= 640 and 0 <= y and y + height <= 1024,
              f"{families[index]} at {frames[index]} is not wholly on the primary monitor")
        for other in frames[index + 1:]:
            apart = x + width <= other[0] or other[0] + other[2] <= x or y + height <= other[1] or \
                other[1] + other[3] <= y
            check(apart, f"{frames[index]} and {other} overlap")
    # Each claimed its spot in the places file.
    claimed = {place["started"]: (place.get("monitor"), place.get("x"), place.get("y")) for place in places(session)}
    check({family: claimed.get(family) for family in families} ==
          {family: ("LEFT", x, y) for family, (x, y, _, _) in zip(families, frames)},
          f"claimed {claimed}, shown at {frames}")


def its_monitor_back_gets_it_back_unless_it_was_moved(session, source):
    two_monitors(session)
    right = ["--setmonitor", "RIGHT", "640/169x1024/271+640+0", "none"]

    def xrandr(*arguments):
        check(session.tool("xrandr", *arguments).returncode == 0, f"xrandr {arguments}")

    def at(host, expected, what):
        wait_until(lambda: window_origin(session, host.window) == expected,
                   f"{what} at {expected}, not {window_origin(session, host.window)}")

    session.write_snapshot(example_snapshot(source))
    xrandr("--delmonitor", "RIGHT")
    host = session.start_host("medium", "--output", "RIGHT", "--position", "20,30")
    at(host, (20, 30), "the widget waiting on LEFT")
    xrandr(*right)
    at(host, (660, 30), "the widget back on RIGHT")
    # Gone while it runs: it waits on the primary one, and comes back again.
    xrandr("--delmonitor", "RIGHT")
    at(host, (20, 30), "the widget waiting on LEFT again")
    xrandr(*right)
    at(host, (660, 30), "the widget back on RIGHT again")

    # Moved by the user while it waits, it stays where it was put.
    xrandr("--delmonitor", "RIGHT")
    at(host, (20, 30), "the widget waiting on LEFT")
    host.wait_to_show(session.rendered("medium"), "the snapshot")
    drag(session, host.window, point_outside_controls(session), (30, 40))
    at(host, (50, 70), "the widget moved on LEFT")
    xrandr(*right)
    time.sleep(SETTLE)
    at(host, (50, 70), "the moved widget still on LEFT")
    check((remembered(session) or {}).get("monitor") == "LEFT", f"remembered {remembered(session)}")


STAND_IN_WINDOW = r"""
import sys
import gi
gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk
kind, title, x, y, width, height, colour = sys.argv[1:]
window = Gtk.Window(title=title)
if kind == "desktop":
    window.set_type_hint(Gdk.WindowTypeHint.DESKTOP)
window.move(int(x), int(y))
window.set_default_size(int(width), int(height))
window.set_decorated(False)
style = Gtk.CssProvider()
style.load_from_data(f"window {{ background: #{colour}; }}".encode())
Gtk.StyleContext.add_provider_for_screen(Gdk.Screen.get_default(), style, Gtk.STYLE_PROVIDER_PRIORITY_USER)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
"""


def stand_in_window(session, kind, title, frame, colour):
    """A desktop-icons window (kind "desktop") or a normal window, painted one colour."""
    process = subprocess.Popen([sys.executable, "-c", STAND_IN_WINDOW, kind, title, *map(str, frame), colour],
                               env=session.environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    session.processes.append(process)
    found = lambda: session.tool("xdotool", "search", "--onlyvisible", "--name", f"^{title}$").stdout.split()
    window = wait_until(lambda: found()[-1] if found() else None, f"the {title} window")
    time.sleep(SETTLE)
    return window


def seen_on_screen(session, host, expected):
    """Whether the screen, where the widget is, shows the widget's drawing."""
    left, top = window_origin(session, host.window)
    data = session.tool_output("import", "-window", "root", "-crop",
                               f"{expected.width}x{expected.height}+{left}+{top}", "-depth", "8", "rgb:-")
    stride = expected.width * 3
    if len(data) != stride * expected.height:
        return False
    shot = Picture(expected.width, expected.height, [data[y * stride:(y + 1) * stride] for y in range(expected.height)])
    return close_enough(difference(shot, expected), expected)


COVER = "20a040"


def root_pixel(session, x, y):
    return session.tool_output("import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth", "8", "rgb:-")


def shows_cover(session, host):
    """Whether the covering window shows on the widget's left edge."""
    left, top = window_origin(session, host.window)
    return root_pixel(session, left + 10, top + 60) == bytes.fromhex(COVER)


def focused_window(session):
    return session.tool("xdotool", "getwindowfocus").stdout.strip()


def under_openbox_it_stays_above_desktop_icons_and_below_windows(session, source):
    start_window_manager(session)
    session.write_snapshot(example_snapshot(source))
    stand_in_window(session, "desktop", "Icons Before", (0, 0, 1280, 1024), "3070b0")
    host = session.start_host("medium", "--position", "200,120")
    expected = session.rendered("medium")
    wait_until(lambda: seen_on_screen(session, host, expected), "the widget above a desktop window started before it")

    icons = stand_in_window(session, "desktop", "Icons After", (0, 0, 1280, 1024), "b07030")
    check(seen_on_screen(session, host, expected), "a desktop window started after the widget covers it")
    session.tool("xdotool", "mousemove", "1000", "900", "click", "1")
    time.sleep(SETTLE)
    check(seen_on_screen(session, host, expected), "a click on the desktop window covers the widget")
    check(focused_window(session) == icons, "the click did not reach the desktop window")
    for step in ("showing the desktop", "after showing the desktop"):
        session.tool("xdotool", "key", "super+d")
        time.sleep(SETTLE)
        check(seen_on_screen(session, host, expected), f"the widget is hidden {step}")

    # A normal window over part of it stays over it, also after a click on
    # the widget's uncovered part; the keyboard then reaches its controls.
    stand_in_window(session, "normal", "Cover", (150, 80, 200, 120), COVER)
    width, height = host.geometry()
    host.click(width - 20, height - 8)
    time.sleep(SETTLE)
    covered = root_pixel(session, 300, 150)
    check(covered == bytes.fromhex(COVER), f"a click on the widget raised it over a normal window: {covered.hex()}")
    session.tool("xdotool", "key", "Tab", "space")
    wait_until(lambda: len(session.parked()) == 1, "Tab then Space after a click to park a press")


def a_second_start_keeps_the_keyboard_and_focus_gives_it_to_the_widget(session, source):
    start_window_manager(session)
    session.write_snapshot(example_snapshot(source))
    host = session.start_host("medium", "--position", "200,120")
    expected = session.rendered("medium")
    wait_until(lambda: seen_on_screen(session, host, expected), "the widget")
    cover = stand_in_window(session, "normal", "Cover", (100, 50, 700, 500), COVER)
    wait_until(lambda: focused_window(session) == cover, "the covering window to have the keyboard")
    check(not seen_on_screen(session, host, expected), "the covering window does not cover the widget")

    # Started again, it shows itself above the window a moment, leaves the
    # keyboard where it was, and goes back below.
    second = session.run("host", "--family", "medium", "--container", session.container)
    check("already shown" in second.stdout, f"the second start said {second.stdout!r}")
    wait_until(lambda: seen_on_screen(session, host, expected), "the widget shown by a second start", limit=0.5)
    check(focused_window(session) == cover, "a second start moved the keyboard")
    wait_until(lambda: not seen_on_screen(session, host, expected), "the widget back below after a second start")

    # --focus brings it forward with the keyboard on its first control.
    focus = session.run("host", "--family", "medium", "--container", session.container, "--focus")
    check("take the keyboard" in focus.stdout, f"host --focus said {focus.stdout!r}")
    wait_until(lambda: focused_window(session) == host.window, "the widget to have the keyboard")
    wait_until(lambda: not shows_cover(session, host), "the focused widget above the covering window")
    session.tool("xdotool", "key", "space")
    wait_until(lambda: len(session.parked()) == 1, "Space on the first control to park a press")
    session.tool("xdotool", "mousemove", "700", "500", "click", "1")
    wait_until(lambda: focused_window(session) == cover, "a click on the covering window to take the keyboard")
    wait_until(lambda: shows_cover(session, host), "the widget back below once the keyboard left")


def menu_opens_the_application_changes_size_and_closes(session, source):
    start_window_manager(session)
    # A container path that a login must be given exactly as it is.
    session.container = os.path.join(session.work, 'my $HOME "habits" `at` 100%')
    os.makedirs(session.container)
    # A system-wide autostart directory of the test's own.
    session.environment["XDG_CONFIG_DIRS"] = os.path.join(session.work, "xdg")
    session.write_snapshot(example_snapshot(source))
    host = session.start_host("medium")
    host.wait_to_show(session.rendered("medium"), "the snapshot")

    def visible_menus():
        found = session.tool("xdotool", "search", "--onlyvisible", "--class",
                             "^" + re.escape(session.application_id) + "$").stdout.split()
        return [window for window in found if window != host.window]

    # Right click opens the menu at the pointer; Down and Return take its first item.
    session.tool("xdotool", "mousemove", "--window", host.window, "40", "40", "click", "3")
    wait_until(visible_menus, "the menu after a right click")
    session.tool("xdotool", "key", "--delay", "80", "Down", "Return")
    opened = wait_until(lambda: os.path.exists(session.opened_log) and open(session.opened_log).read().split(),
                        "Open Tavrin to open the application")
    check(opened == ["tavrin://open"], f"Open Tavrin opened {opened}")
    wait_until(lambda: not visible_menus(), "the menu to close")

    # Shift+F10 opens it from the keyboard with its first item selected; Size > Large.
    host.keys("shift+F10")
    wait_until(visible_menus, "the menu after Shift+F10")
    session.tool("xdotool", "key", "--delay", "80", "Down", "Right", "Down", "Down", "Return")
    large = wait_until(lambda: session.tool("xdotool", "search", "--onlyvisible", "--name",
                                            r"^Tavrin Widget \(large\)$").stdout.split(), "the widget to become large")
    host.window = large[0]
    wait_until(lambda: host.geometry() == (364, 382), "the large size")
    host.wait_to_show(session.rendered("large"), "the large widget's drawing")
    check((remembered(session) or {}).get("family") == "large", f"the size was not remembered: {places(session)}")

    start_at_login_writes_and_removes_the_widgets_entry(session, host, visible_menus)

    # The Menu key, then Close.
    host.keys("Menu")
    wait_until(visible_menus, "the menu after the Menu key")
    session.tool("xdotool", "key", "--delay", "80", "Down", "Down", "Down", "Return")
    host.process.wait(timeout=WAIT_LIMIT)
    check(host.process.returncode == 0, f"Close ended the host with {host.process.returncode}")
    # Started again as medium, it comes back large.
    again = session.start_host("medium", shown="large")
    wait_until(lambda: again.geometry() == (364, 382), "the remembered large size after a restart")


def start_at_login_writes_and_removes_the_widgets_entry(session, host, visible_menus):
    """Start at login, the menu's third item, on a widget started as medium
    and now large."""
    autostart = os.path.join(session.environment["XDG_CONFIG_HOME"], "autostart")
    system_autostart = os.path.join(session.environment["XDG_CONFIG_DIRS"], "autostart")

    def toggle():
        host.keys("Menu")
        wait_until(visible_menus, "the menu after the Menu key")
        session.tool("xdotool", "key", "--delay", "80", "Down", "Down", "Return")
        wait_until(lambda: not visible_menus(), "the menu to close")

    def entries():
        return sorted(name for name in os.listdir(autostart) if name.endswith(".desktop")
                      and not name.startswith(".")) if os.path.isdir(autostart) else []

    # A file in the directory's place: one line naming it and the reason.
    with open(autostart, "w"):
        pass
    toggle()
    said = wait_until(lambda: [line for line in host.output().splitlines() if autostart in line],
                      "the failure said")
    check(len(said) == 1 and said[0].startswith(f"tavrin-widget host: cannot make {autostart}: "),
          f"the failure said {said}")
    os.remove(autostart)

    toggle()
    written = wait_until(entries, "the autostart entry")
    check(len(written) == 1 and written[0].startswith(session.application_id + "-medium-"),
          f"the autostart directory holds {written}")
    path = os.path.join(autostart, written[0])
    modes = (stat.S_IMODE(os.stat(autostart).st_mode), stat.S_IMODE(os.stat(path).st_mode))
    check(modes == (0o700, 0o600), f"the directory and the entry are {modes[0]:o} and {modes[1]:o}")
    if shutil.which("desktop-file-validate"):
        validated = session.tool("desktop-file-validate", path)
        check(validated.returncode == 0 and not validated.stdout, f"{written[0]}: {validated.stdout}")
    # The family it was started with: the size chosen in the menu follows by itself.
    arguments = desktop_files.exec_arguments(desktop_files.desktop_entry(path)["Exec"])
    expected = [os.path.realpath(session.widget), "host", "--family", "medium", "--container",
                os.path.realpath(session.container)]
    check(arguments == expected, f"Exec runs {arguments}, not {expected}")
    # Run as a login would run it, it is this very widget.
    again = subprocess.run(arguments, env=session.environment, capture_output=True, text=True, timeout=60)
    check(again.returncode == 0 and "already shown" in again.stdout, f"the entry's command said {again.stdout!r}")

    # Unchecked over a system-wide entry of the same name, it masks that one.
    os.makedirs(system_autostart)
    shutil.copy(path, system_autostart)
    toggle()
    wait_until(lambda: desktop_files.desktop_entry(path).get("Hidden") == "true", "the hidden entry")
    # Hidden, it shows unchecked: checking writes it whole again.
    os.remove(os.path.join(system_autostart, written[0]))
    toggle()
    wait_until(lambda: "Hidden" not in desktop_files.desktop_entry(path), "the entry shown again")
    toggle()
    wait_until(lambda: not entries(), "the entry removed")


def menu_texts_follow_the_language(session, source):
    """The menu's items as screen readers see them, in German."""
    session.environment.update({"LANGUAGE": "de", "LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8"})
    session.write_snapshot(example_snapshot(source))
    host = session.start_host("medium")
    host.keys("shift+F10")
    wanted = {"Tavrin öffnen", "Größe", "Bei der Anmeldung starten", "Schließen"}
    items = lambda: set(name for role, name, _ in accessible_nodes(session) or [] if "menu" in role)
    wait_until(lambda: wanted <= items(), f"the German menu items {wanted} (seen: {items()})", interval=0.5)

# Stands in for the desktop's settings portal: answers the colour scheme given
# on its command line and switches between dark (1) and light (2) on SIGUSR1.
FAKE_PORTAL = r"""
import signal, sys
from gi.repository import Gio, GLib
XML = ('<node><interface name="org.freedesktop.portal.Settings">'
       '<method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/>'
       '<arg type="v" direction="out"/></method>'
       '<method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/>'
       '<arg type="v" direction="out"/></method>'
       '<signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>'
       '</interface></node>')
PATH, INTERFACE = "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings"
scheme = [int(sys.argv[1])]
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

def answer(connection, sender, path, interface, method, parameters, invocation):
    if tuple(parameters.unpack()) != ("org.freedesktop.appearance", "color-scheme"):
        invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "no such setting")
        return
    value = GLib.Variant("u", scheme[0])
    # Read wraps the value in one more variant than ReadOne does.
    invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", value) if method == "Read" else value,)))

def switch():
    scheme[0] = 2 if scheme[0] == 1 else 1
    bus.emit_signal(None, PATH, INTERFACE, "SettingChanged",
                    GLib.Variant("(ssv)", ("org.freedesktop.appearance", "color-scheme",
                                           GLib.Variant("u", scheme[0]))))
    return True

bus.register_object(PATH, Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0], answer, None, None)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, switch)
Gio.bus_own_name_on_connection(bus, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE,
                               lambda *_: print("ready", flush=True), None)
GLib.MainLoop().run()
"""


def auto_appearance_follows_the_desktop_preference_live(session, source):
    portal = subprocess.Popen([sys.executable, "-c", FAKE_PORTAL, "1"], env=session.environment,
                              stdout=subprocess.PIPE, text=True)
    session.processes.append(portal)
    check(portal.stdout.readline().strip() == "ready", "the stand-in portal did not start")
    session.write_snapshot(example_snapshot(source))
    dark = session.rendered("medium", appearance="dark")
    light = session.rendered("medium", appearance="light")
    check(not close_enough(difference(dark, light), dark), "light and dark look alike")
    host = session.start_host("medium", appearance="auto")
    host.wait_to_show(dark, "the dark appearance the desktop prefers")

    portal.send_signal(signal.SIGUSR1)

    host.wait_to_show(light, "the light appearance once the desktop prefers it")


SCENARIOS = {function.__name__: function for function in (
    click_on_check_control_parks_press_and_shows_done,
    click_outside_controls_opens_the_main_application,
    keyboard_reaches_controls_and_presses_them,
    without_watch_only_a_reload_shows_a_replaced_snapshot,
    stale_entry_is_replaced_only_after_a_reload,
    watching_shows_a_replaced_snapshot_by_itself,
    timeline_asks_again_when_the_snapshot_expires,
    without_a_session_bus_none_is_started,
    a_sync_never_shows_a_press_twice_or_undone,
    another_users_container_shows_the_waiting_message,
    press_from_another_process_reloads_every_host,
    click_in_one_widget_reloads_the_others,
    scaled_window_matches_a_render_at_that_scale,
    click_to_repaint_latency,
    controls_are_announced_as_buttons_with_their_labels,
    auto_appearance_follows_the_desktop_preference_live,
    desktop_window_is_below_sticky_shaped_and_placed,
    corners_take_the_widget_background_without_a_compositor,
    under_openbox_it_stays_below_moves_and_keeps_its_place,
    under_openbox_it_stays_above_desktop_icons_and_below_windows,
    a_second_start_keeps_the_keyboard_and_focus_gives_it_to_the_widget,
    menu_opens_the_application_changes_size_and_closes,
    menu_texts_follow_the_language,
    screen_readers_hear_every_state_in_reading_order,
    the_idle_host_sleeps_and_sees_its_container_come_back,
    output_names_the_monitor_and_position_counts_from_it,
    the_place_keeps_its_monitor_and_the_offset_within_it,
    a_drag_never_leaves_it_off_every_monitor,
    widgets_started_together_open_apart,
    its_monitor_back_gets_it_back_unless_it_was_moved,
)}


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in SCENARIOS:
        print(f"usage: {sys.argv[0]} BUNDLE_DIR SOURCE_DIR SCENARIO\nscenarios: {', '.join(SCENARIOS)}")
        return 2
    bundle, source, name = sys.argv[1:]
    if shutil.which("Xvfb") is None:
        print("SKIPPED: Xvfb is not installed")
        return SKIPPED
    # A private session bus of our own, gone with the test.
    if "TAVRIN_E2E_WORK" not in os.environ:
        private_home()
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable, *sys.argv])
    session = Session(bundle)
    try:
        SCENARIOS[name](session, source)
    except Failure as failure:
        print(f"FAILED: {failure}")
        for index, process in enumerate(session.processes):
            if hasattr(process, "log"):
                print(f"--- host {index} output ---\n{Session._log(process)}")
        return 1
    finally:
        session.close()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
