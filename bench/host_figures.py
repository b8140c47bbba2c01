#!/usr/bin/python3
"""The desktop host's figures beside their floors, measured in the same run:
private memory after start, after 200 clicks and after 1,000 more, against a
bare GTK 3 window of the same size with one drawing area and one line of text
(X11 under Xvfb, a layer surface under headless sway, and a window under
headless GNOME Shell, where the widget's extension starts the host and no
input reaches clients, so only after start); click to repainted frame (the
host's --trace) against a bare durable write of a press file; and the host's
wake-ups while nothing changes.

Run: host_figures.py BUNDLE_DIR SOURCE_DIR HOST_FLOOR VIRTUAL_POINTER SHELL_EXTENSION_DIR [ROWS_JSON]
(as root, for the Wayland part's unprivileged user). Prints a table, or writes
its rows for figure_table.py."""

import json
import os
import subprocess
import sys
import tempfile
import time
import uuid

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "host"))
import host_end_to_end_test as e2e  # noqa: E402
import host_gnome_test as gnome  # noqa: E402
import host_wayland_test as wayland  # noqa: E402
from figure_table import report_rows  # noqa: E402

CLICKS = 200
MORE_CLICKS = 1000
IDLE_SECONDS = 10
# Long enough for any periodic check a host might keep (the longest such
# sleep used to be a minute).
IDLE_WATCH_SECONDS = 180
SETTLE_SECONDS = 2
MEDIUM = (364, 170)


def private_kilobytes(pid, kinds=("Private_Clean:", "Private_Dirty:")):
    total = 0
    with open(f"/proc/{pid}/smaps_rollup") as file:
        for line in file:
            if line.startswith(kinds):
                total += int(line.split()[1])
    return total


def dirty_kilobytes(pid):
    """What reclaim cannot drop: the heap, stacks and relocated pages. Clean
    private pages are library code in the page cache, private only because no
    other process maps that library at the moment."""
    return private_kilobytes(pid, ("Private_Dirty:",))


def wakeups(pid):
    with open(f"/proc/{pid}/status") as file:
        fields = dict(line.split(":", 1) for line in file)
    return int(fields["voluntary_ctxt_switches"]) + int(fields["nonvoluntary_ctxt_switches"])


def threads_wakeups(pid):
    return sum(wakeups(f"{pid}/task/{task}") for task in os.listdir(f"/proc/{pid}/task"))


def new_session(bundle):
    """A session of the end-to-end tests; each one closed takes its home with
    it, so the next gets a home of its own."""
    if not os.path.isdir(os.environ["XDG_CONFIG_HOME"]):
        e2e.private_home()
    return e2e.Session(bundle)


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[max(0, int(round(fraction * len(ordered))) - 1)]


def clicks(count, click_once, repaints):
    """Each click waits for its repaint, as a hand's would come after it."""
    done = repaints()
    for index in range(count):
        click_once()
        e2e.wait_until(lambda: repaints() > done + index, "a repaint")


def click_stages(traced):
    """Each stage's times from the trace's lines: "click-to-repaint T ms
    (park A, signal B, timeline C, layout D, paint E, present F)"."""
    stages = {}
    for line in traced:
        inside = line[line.index("(") + 1:line.rindex(")")]
        for part in inside.split(", "):
            name, value = part.split()
            stages.setdefault(name, []).append(float(value))
    return stages


def durable_writes(directory, payload, count):
    """The bare steps of parking a press: write, fsync, rename, fsync the directory."""
    times = []
    folder = os.open(directory, os.O_RDONLY | os.O_DIRECTORY)
    for _ in range(count):
        name = f"{uuid.uuid4()}.json"
        started = time.perf_counter()
        handle = os.open(os.path.join(directory, "." + name), os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644)
        os.write(handle, payload)
        os.fsync(handle)
        os.close(handle)
        os.rename(os.path.join(directory, "." + name), os.path.join(directory, name))
        os.fsync(folder)
        times.append((time.perf_counter() - started) * 1000)
    os.close(folder)
    return times


def x11(bundle, source, floor_program, rows):
    session = new_session(bundle)
    try:
        # Measured alone, so that neither counts as shared what the other maps.
        floor = subprocess.Popen([floor_program, str(MEDIUM[0]), str(MEDIUM[1])], env=session.environment)
        e2e.wait_until(lambda: session.tool("xdotool", "search", "--onlyvisible", "--name", "^Tavrin floor$").stdout,
                       "the floor window")
        time.sleep(SETTLE_SECONDS)
        floor_memory = private_kilobytes(floor.pid)
        floor_dirty = dirty_kilobytes(floor.pid)
        floor.terminate()
        floor.wait()
        session.write_snapshot(e2e.example_snapshot(source))
        host = session.start_host("medium", "--no-watch", "--trace")
        host.wait_to_show(session.rendered("medium"), "the snapshot")
        time.sleep(SETTLE_SECONDS)
        rows.append(("X11 private memory after start", private_kilobytes(host.process.pid), floor_memory, 1.3, "KB"))
        rows.append(("X11 private dirty memory after start", dirty_kilobytes(host.process.pid),
                     floor_dirty, None, "KB"))

        before = threads_wakeups(host.process.pid)
        time.sleep(IDLE_SECONDS)
        rows.append((f"X11 idle wake-ups in {IDLE_SECONDS} s", threads_wakeups(host.process.pid) - before, None, 0,
                     "wake-ups"))

        x, y = e2e.centre(e2e.open_check_control(session, "medium")["frame"])

        def click(count):
            clicks(count, lambda: host.click(x, y), lambda: host.output().count("click-to-repaint"))

        click(CLICKS)
        rows.append((f"X11 private memory after {CLICKS} clicks", private_kilobytes(host.process.pid),
                     floor_memory, 1.3, "KB"))
        traced = [line for line in host.output().splitlines() if line.startswith("click-to-repaint")]
        latencies = [float(line.split()[1]) for line in traced]
        queue = os.path.join(session.container, "pending-actions")
        with open(os.path.join(queue, sorted(os.listdir(queue))[0]), "rb") as file:
            payload = file.read()
        scratch = tempfile.mkdtemp(dir=session.work)
        writes = durable_writes(scratch, payload, len(latencies))
        rows.append((f"X11 click to repainted frame p95, {len(latencies)} clicks (floor: durable write p95 + 8 ms)",
                     percentile(latencies, 0.95), percentile(writes, 0.95) + 8, 1.0, "ms"))
        budget = {"click p95": percentile(latencies, 0.95), "write p95": percentile(writes, 0.95)}
        for stage, times in click_stages(traced).items():
            rows.append((f"X11 click stage {stage}, median", percentile(times, 0.5), None, None, "ms"))
        after_first = private_kilobytes(host.process.pid)
        click(MORE_CLICKS)
        after_more = private_kilobytes(host.process.pid)
        rows.append((f"X11 private memory after {CLICKS + MORE_CLICKS} clicks", after_more, floor_memory, 1.3,
                     "KB"))
        rows.append((f"X11 private memory growth over {MORE_CLICKS} more clicks", after_more - after_first, None,
                     None, "KB"))
    finally:
        session.close()
    return budget


def press_through_the_service(bundle, budget, rows):
    """A click on a habit of the main application's own store, through the
    whole path: parked by the widget, applied by `tavrin serve`, published,
    and repainted by the widget watching its container. Against the widget's
    own click p95 plus three durable writes' p95 (the press parked, the store's
    commit, the snapshot written)."""
    session = new_session(bundle)
    tavrin = os.path.join(bundle, "bin", "tavrin")
    try:
        for name in ("Read", "Walk", "Water"):
            subprocess.run([tavrin, "add", name, "--container", session.container], env=session.environment,
                           check=True, capture_output=True)
        subprocess.run([tavrin, "publish", "--container", session.container], env=session.environment, check=True)
        host = session.start_host("medium", "--trace")
        time.sleep(SETTLE_SECONDS)
        service = subprocess.Popen([tavrin, "serve", "--container", session.container], env=session.environment,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        session.processes.append(service)
        time.sleep(SETTLE_SECONDS)
        control = e2e.buttons(session.inspected("medium")["root"])[0]
        x, y = e2e.centre(control["frame"])

        def moments(kind):
            return [int(line.split()[1]) for line in host.output().splitlines() if line.startswith(kind + " ")]

        snapshot = os.path.join(session.container, "widget-snapshot.json")
        totals, reached = [], []
        for _ in range(CLICKS):
            published = os.stat(snapshot)[1:9]
            clicked = time.monotonic_ns() // 1000
            host.click(x, y)
            e2e.wait_until(lambda: os.stat(snapshot)[1:9] != published, "the service's snapshot")
            # The service's reload signal after it published, and the frame it brought.
            signalled = e2e.wait_until(lambda: [t for t in moments("reload-signalled") if t > clicked],
                                       "the service's reload signal")[0]
            frame = e2e.wait_until(lambda: [t for t in moments("frame") if t > signalled], "its repaint")[0]
            reached.append((signalled - clicked) / 1000)
            totals.append((frame - clicked) / 1000)
        floor = budget["click p95"] + 3 * budget["write p95"]
        rows.append((f"X11 press through tavrin serve to its frame p95, {CLICKS} presses "
                     f"(floor: click p95 + 3 durable writes' p95; its reload signal came after "
                     f"{percentile(reached, 0.95):.1f} ms)", percentile(totals, 0.95), floor, 1.0, "ms"))
    finally:
        session.close()


def idle_in_every_state(bundle, source, rows):
    """Three watching hosts side by side for IDLE_WATCH_SECONDS: one whose
    container does not exist yet, one with a container and no queue whose
    snapshot expires in an hour, one with a queue; then how soon a container
    made afterwards shows."""
    session = new_session(bundle)
    try:
        waiting = os.path.join(session.work, "later", "data", "container")
        lasting = e2e.example_snapshot(source)
        expiring = dict(lasting, validUntil=e2e.date_from_now(3600))
        hosts = {}
        for state, container, snapshot, queued in (
                ("without a container", waiting, None, False),
                ("with a container, no queue, snapshot expiring in an hour", session.container, expiring, False),
                ("with a queue", os.path.join(session.work, "queued"), lasting, True)):
            session.container = container
            if snapshot:
                os.makedirs(container, exist_ok=True)
                session.write_snapshot(snapshot)
            if queued:
                os.makedirs(os.path.join(container, "pending-actions"))
            hosts[state] = session.start_host("medium")
        time.sleep(e2e.ACCESSIBILITY_LEASE)
        before = {state: sum(e2e.wakeups(host.process).values()) for state, host in hosts.items()}
        time.sleep(IDLE_WATCH_SECONDS)
        for state, host in hosts.items():
            woken = sum(e2e.wakeups(host.process).values()) - before[state]
            rows.append((f"X11 wake-ups in {IDLE_WATCH_SECONDS} s, {state}", woken, None, 0, "wake-ups"))

        session.container = os.path.join(session.work, "scratch")
        os.makedirs(session.container)
        session.write_snapshot(lasting)
        expected = session.rendered("medium")
        os.makedirs(waiting)
        session.container = waiting
        made = time.monotonic()
        session.write_snapshot(lasting)
        hosts["without a container"].wait_to_show(expected, "the container made after the start")
        rows.append(("X11 container made after the start: shown after (screenshots included)",
                     (time.monotonic() - made) * 1000, None, 1000, "ms"))
    finally:
        session.close()


def pid_of(name):
    found = subprocess.run(["pgrep", "-u", wayland.USER, "-f", name], capture_output=True, text=True)
    return int(found.stdout.split()[0]) if found.stdout.split() else None


def floor_memory_under(compositor, floor_program):
    """The floor window's private memory, measured alone under the compositor."""
    floor_copy = os.path.join(compositor.work, "floor")
    subprocess.run(["cp", floor_program, floor_copy], check=True)
    floor = compositor.spawn([floor_copy, str(MEDIUM[0]), str(MEDIUM[1])], "floor.log", GDK_BACKEND="wayland")
    floor_pid = e2e.wait_until(lambda: pid_of(floor_copy), "the floor process")
    time.sleep(SETTLE_SECONDS + 1)
    memory = private_kilobytes(floor_pid)
    floor.terminate()
    floor.wait()
    return memory


def on_wayland(bundle, source, floor_program, pointer_program, rows):
    compositor = wayland.Compositor(bundle)
    try:
        pointer = wayland.give_the_seat_a_pointer(compositor, pointer_program)
        snapshot = e2e.example_snapshot(source)
        path = os.path.join(compositor.container, "widget-snapshot.json")
        with open(path, "w") as file:
            json.dump(snapshot, file)
        os.chown(path, compositor.account.pw_uid, compositor.account.pw_gid)
        floor_memory = floor_memory_under(compositor, floor_program)
        widget = os.path.join(compositor.bundle, "bin", "tavrin-widget")
        host = compositor.spawn([widget, "host", "--family", "medium", "--no-watch", "--trace", "--container",
                                 compositor.container, "--position", "100,60"], "host.log", GDK_BACKEND="wayland")
        host_pid = e2e.wait_until(lambda: pid_of("libexec/tavrin-widget-host"), "the host process")
        time.sleep(SETTLE_SECONDS + 1)
        rows.append(("Wayland private memory after start", private_kilobytes(host_pid), floor_memory, 1.3, "KB"))
        control = e2e.open_check_control(wayland.Session(compositor), "medium")
        x, y = e2e.centre(control["frame"])
        compositor.swaymsg(f"seat seat0 cursor set {100 + int(x)} {60 + int(y)}")
        def press_and_release():
            wayland.pointer_command(pointer, "press")
            wayland.pointer_command(pointer, "release")

        def click(count):
            clicks(count, press_and_release, lambda: wayland.log_of(host).count("click-to-repaint"))

        click(CLICKS)
        rows.append((f"Wayland private memory after {CLICKS} clicks", private_kilobytes(host_pid),
                     floor_memory, 1.3, "KB"))
        click(MORE_CLICKS)
        rows.append((f"Wayland private memory after {CLICKS + MORE_CLICKS} clicks", private_kilobytes(host_pid),
                     floor_memory, 1.3, "KB"))
    finally:
        compositor.close()


def on_gnome(bundle, source, floor_program, extension, rows):
    shell = gnome.GnomeShell(bundle, extension)
    try:
        floor_memory = floor_memory_under(shell, floor_program)
        gnome.publish_example(shell, source)
        widget = os.path.join(shell.bundle, "bin", "tavrin-widget")
        started = shell.run(widget, "host", "--family", "medium", "--no-watch", "--container", shell.container,
                            GDK_BACKEND="wayland")
        e2e.check(started.returncode == 0, f"the host did not start under GNOME Shell: {started.stderr}")
        host_pid = e2e.wait_until(lambda: pid_of("libexec/tavrin-widget-host"), "the host the shell started")
        e2e.wait_until(lambda: shell.window("Tavrin Widget (medium)"), "the widget's window")
        time.sleep(SETTLE_SECONDS + 1)
        rows.append(("GNOME Shell private memory after start", private_kilobytes(host_pid), floor_memory, 1.3, "KB"))
    finally:
        shell.close()


def main():
    if len(sys.argv) not in (6, 7):
        print(__doc__)
        return 2
    bundle, source, floor_program, pointer_program, extension = (os.path.abspath(argument)
                                                                 for argument in sys.argv[1:6])
    rows_file = os.path.abspath(sys.argv[6]) if len(sys.argv) == 7 else None
    if "TAVRIN_E2E_WORK" not in os.environ:
        e2e.private_home()
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable, *sys.argv])
    rows = []
    budget = x11(bundle, source, floor_program, rows)
    press_through_the_service(bundle, budget, rows)
    idle_in_every_state(bundle, source, rows)
    on_wayland(bundle, source, floor_program, pointer_program, rows)
    on_gnome(bundle, source, floor_program, extension, rows)
    report_rows(rows, rows_file)
    return 0


if __name__ == "__main__":
    sys.exit(main())
