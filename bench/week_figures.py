#!/usr/bin/python3
"""A simulated week of the desktop host, on X11 under Xvfb: 1,000 rounds, each
of 100 clicks on the widget's top control in batches of 10, a reload signal
after each batch, and a publish by a main application (the example,
examples/habit_app.py, which applies and removes the parked presses). Spread
over the rounds: 7 day changes (the day's last publish expires seconds ahead,
so the host's wall-clock alarm rings, and the next day is published: one more
publish each) and 50 appearance switches (a stand-in settings portal on the
private bus).

After a warm-up (1,000 clicks and one of each event) the baseline is taken;
every 1,000 clicks a sample of the host's memory, open descriptors and
main-context sources (its --trace) is printed. The rows: private dirty memory
at the end against the baseline and its slope over the second half,
descriptors and sources at the end against the baseline (both with the host
idle), and the host's wake-ups while idle afterwards.

Run: week_figures.py BUNDLE_DIR SOURCE_DIR [ROWS_JSON] [--scale FRACTION]
(--scale runs that fraction of the week, for trying it out). Prints the
samples, then a table, or writes the rows for figure_table.py."""

import argparse
import contextlib
import io
import math
import os
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "host"))
sys.path.insert(0, os.path.join(HERE, "..", "examples"))
import habit_app  # noqa: E402
import host_end_to_end_test as e2e  # noqa: E402
from figure_table import report_rows  # noqa: E402
from host_figures import dirty_kilobytes, private_kilobytes, threads_wakeups  # noqa: E402
from gi.repository import Gio, GLib  # noqa: E402

CLICKS = 100_000
RELOADS = 10_000
PUBLISHES = 1_000
DAY_CHANGES = 7
APPEARANCE_SWITCHES = 50
WARM_UP_ROUNDS = 10
# A round: clicks in batches, a reload signal after each batch, then one
# publish. The host parks every press of a batch before the next is sent.
BATCHES_PER_ROUND = RELOADS // PUBLISHES
CLICKS_PER_BATCH = CLICKS // RELOADS
CLICK_DELAY_MS = 1
SAMPLE_EVERY_ROUNDS = 10
# A day-change snapshot expires this long after it is published.
EXPIRY_SECONDS = 2
# Quiet before the baseline and the idle stretch: long enough for the last
# frame's trim and for the accessibility bridge's lease (a timer of its own)
# to end.
SETTLE_SECONDS = e2e.ACCESSIBILITY_LEASE
# Before a sample: the publish's frame is out and the heap trimmed after it.
SAMPLE_SETTLE_SECONDS = 0.3
IDLE_SECONDS = 30
# The memory slope's goal, in KB per 10,000 clicks. The smallest block malloc
# keeps is 32 bytes: one leaked per click gives 312 KB, one per reload signal
# 31 KB. A host whose live heap stays flat (heaptrack) still creeps about
# 10 KB: the heap's fragments and the stacks of the presses' threads.
SLOPE_GOAL_KB = 20
WEEK_MINUTES_GOAL = 20
HOST_LINES_SHOWN = 40
PROBE_LIMIT_SECONDS = 90
OWN_KIND = "TavrinWidget"
PROBE_KIND = "WeekProbe"


class HostOutput:
    """The host's --trace lines, read as they come: the moment of its last
    frame, the sources counted with each reload signal, the repaints after
    clicks."""

    def __init__(self, path):
        self.file = open(path, "rb")
        self.partial = b""
        self.last_frame = 0
        self.sources = []
        self.repaints = 0

    def update(self):
        data = self.partial + self.file.read()
        lines = data.split(b"\n")
        self.partial = lines.pop()
        for line in lines:
            if line.startswith(b"frame "):
                self.last_frame = int(line.split()[1])
            elif line.startswith(b"main-context-sources "):
                self.sources.append(int(line.split()[1]))
            elif line.startswith(b"click-to-repaint "):
                self.repaints += 1
        return self

    def frame_after(self, moment_us, what):
        e2e.wait_until(lambda: self.update().last_frame > moment_us, what, interval=0.002)


class MainApplication(habit_app.Widget):
    """The example application, whose publish may be given a validUntil of
    its own: a day's snapshot published just before that day ends."""

    def __init__(self, program, container):
        super().__init__(program, container)
        self.expiring = None

    def sync(self, snapshot, handled):
        if self.expiring:
            snapshot = dict(snapshot, validUntil=self.expiring)
        super().sync(snapshot, handled)


class Week:
    def __init__(self, session, host, portal, control):
        self.session, self.host, self.portal = session, host, portal
        self.output = HostOutput(host.process.log.name)
        self.x, self.y = e2e.centre(control["frame"])
        self.queue = os.path.join(session.container, "pending-actions")
        self.counts = {"clicks": 0, "reloads": 0, "publishes": 0, "day changes": 0, "appearance switches": 0}
        self.applied = 0
        self.slowest_probe = 0.0
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        self.address = reload_address(self.bus, host.process.pid)

    def click_batch(self, count):
        parked_before = len(self.session.parked())
        repaints = self.output.update().repaints
        result = self.session.tool("xdotool", "mousemove", "--window", self.host.window, str(int(self.x)),
                                   str(int(self.y)), "click", "--repeat", str(count), "--delay",
                                   str(CLICK_DELAY_MS), "1")
        e2e.check(result.returncode == 0, f"xdotool failed: {result.stderr}")
        e2e.wait_until(lambda: len(self.session.parked()) >= parked_before + count,
                       f"the host to park {count} presses", interval=0.002)
        e2e.wait_until(lambda: self.output.update().repaints > repaints, "the batch's repaint", interval=0.002)
        self.counts["clicks"] += count

    def reload(self, kind=OWN_KIND):
        interface, path = self.address
        self.bus.emit_signal(None, path, interface, "ReloadTimelines", GLib.Variant("(s)", (kind,)))
        self.bus.flush_sync(None)
        if kind == OWN_KIND:
            self.counts["reloads"] += 1

    def publish(self, app, store, today, expiring=None):
        app.expiring = expiring
        said = io.StringIO()
        with contextlib.redirect_stdout(said):
            habit_app.run_round(argparse.Namespace(store=store, today=today), app)
        self.applied += sum(int(line.split()[2]) for line in said.getvalue().splitlines()
                            if line.startswith(f"{habit_app.PROGRAM}: handled "))
        self.counts["publishes"] += 1

    def change_day(self, app, store, today):
        """The day's last publish expires within seconds; once the host's
        alarm has rung and it has shown that, the next day is published."""
        expires = math.ceil(time.time()) + EXPIRY_SECONDS
        expiry_us = int((time.monotonic() + expires - time.time()) * 1e6)
        self.publish(app, store, today, time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(expires)))
        self.output.frame_after(expiry_us, "the frame after the snapshot expired")
        self.publish(app, store, today + 1)
        self.counts["day changes"] += 1
        return today + 1

    def switch_appearance(self):
        sent = time.monotonic_ns() // 1000
        self.portal.send_signal(signal.SIGUSR1)
        self.output.frame_after(sent, "the frame in the other appearance")
        self.counts["appearance switches"] += 1

    def sample(self):
        """Private memory, descriptors and the main context's sources, these
        counted with a reload of another kind, which asks for nothing else."""
        pid = self.host.process.pid
        counted = len(self.output.update().sources)
        asked = time.monotonic()
        self.reload(PROBE_KIND)
        e2e.wait_until(lambda: len(self.output.update().sources) > counted, "the count of sources",
                       limit=PROBE_LIMIT_SECONDS)
        self.slowest_probe = max(self.slowest_probe, time.monotonic() - asked)
        return {"clicks": self.counts["clicks"], "dirty KB": dirty_kilobytes(pid),
                "private KB": private_kilobytes(pid), "descriptors": descriptors(pid),
                "sources": self.output.sources[-1]}


    def idle_sample(self):
        """A sample once the host has settled, taken the same way for the
        baseline and the end, and its wake-ups over the idle stretch before."""
        time.sleep(SETTLE_SECONDS)
        before = threads_wakeups(self.host.process.pid)
        time.sleep(IDLE_SECONDS)
        woken = threads_wakeups(self.host.process.pid) - before
        return self.sample(), woken


def reload_address(bus, pid):
    """The reload signal's interface and path, from the name the host owns
    ("<base>.Widget.Host<pid>")."""
    names = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames",
                          None, GLib.VariantType("(as)"), Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
    suffix = f".Widget.Host{pid}"
    owned = [name for name in names if name.endswith(suffix)]
    e2e.check(len(owned) == 1, f"the host owns no name ending {suffix}: {names}")
    base = owned[0][:-len(suffix)]
    return base + ".Widget", "/" + base.replace(".", "/") + "/Widget"


def write_store(path, today):
    """The example's habits, each a check: open ones come first, so the top
    row holds a control whatever was pressed, and a click there always
    presses a habit."""
    habits = habit_app.default_habits()
    for habit in habits:
        habit.update(kind="check", target=1, unit="", usesTimer=False)
    habit_app.save_store(path, {"day": today, "habits": habits, "pastDays": {}, "handled": []})


def top_control(session):
    return min(e2e.buttons(session.inspected("medium")["root"]), key=lambda button: button["frame"][1])


def descriptors(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def slope_per_10000_clicks(samples):
    """The least-squares slope of private dirty memory against clicks."""
    xs = [sample["clicks"] for sample in samples]
    ys = [sample["dirty KB"] for sample in samples]
    mean_x, mean_y = sum(xs) / len(xs), sum(ys) / len(ys)
    spread = sum((x - mean_x) ** 2 for x in xs)
    return sum((x - mean_x) * (y - mean_y) for x, y in zip(xs, ys)) / spread * 10_000


def spread_evenly(count, rounds):
    """The rounds, of 1..rounds, after which `count` events fall."""
    return {round(index * rounds / count) for index in range(1, count + 1)}


def print_sample(sample, label=""):
    print(f"{sample['clicks']:>8} clicks  {sample['dirty KB']:>6} KB dirty  {sample['private KB']:>6} KB private  "
          f"{sample['descriptors']:>3} descriptors  "
          f"{sample['sources']:>4} sources  {label}", flush=True)


def run_week(bundle, source, scale, rows):
    session = e2e.Session(bundle)
    host = None
    try:
        portal = subprocess.Popen([sys.executable, "-c", e2e.FAKE_PORTAL, "1"], env=session.environment,
                                  stdout=subprocess.PIPE, text=True)
        session.processes.append(portal)
        e2e.check(portal.stdout.readline().strip() == "ready", "the stand-in portal did not start")
        store = os.path.join(session.work, "example-app-store.json")
        today = habit_app.day_number(habit_app.datetime.date.today())
        write_store(store, today)
        app = MainApplication(session.widget, session.container)
        habit_app.run_round(argparse.Namespace(store=store, today=today), app)
        host = session.start_host("medium", "--trace", appearance="auto")
        week = Week(session, host, portal, top_control(session))

        rounds = max(1, int(PUBLISHES * scale))
        day_changes = spread_evenly(max(1, int(DAY_CHANGES * scale)), rounds)
        switches = spread_evenly(max(1, int(APPEARANCE_SWITCHES * scale)), rounds)

        def play_round(changes_day, switches_appearance):
            nonlocal today
            for _ in range(BATCHES_PER_ROUND):
                week.click_batch(CLICKS_PER_BATCH)
                week.reload()
            if changes_day:
                today = week.change_day(app, store, today)
            else:
                week.publish(app, store, today)
            if switches_appearance:
                week.switch_appearance()

        for number in range(1, WARM_UP_ROUNDS + 1):
            play_round(number == WARM_UP_ROUNDS, number == WARM_UP_ROUNDS // 2)
        warm_up = dict(week.counts)
        baseline, baseline_woken = week.idle_sample()
        print_sample(baseline, f"baseline, after the warm-up (idle: {baseline_woken} wake-ups in {IDLE_SECONDS} s)")

        samples = []
        started = time.monotonic()
        for number in range(1, rounds + 1):
            play_round(number in day_changes, number in switches)
            if number % SAMPLE_EVERY_ROUNDS == 0:
                time.sleep(SAMPLE_SETTLE_SECONDS)
                samples.append(week.sample())
                print_sample(samples[-1], f"{time.monotonic() - started:.0f} s")
        duration = time.monotonic() - started
        end, woken = week.idle_sample()
        print_sample(end, "end, idle")

        played = {key: value - warm_up[key] for key, value in week.counts.items()}
        counts = ", ".join(f"{value:,} {key}" for key, value in played.items())
        print(f"week: {counts} in {duration:.0f} s (one publish every {duration / rounds:.2f} s); warm-up "
              f"{warm_up['clicks']:,} clicks; the application applied {week.applied:,} presses, "
              f"{len(session.parked())} left parked; the slowest count of sources came "
              f"{week.slowest_probe:.2f} s after its reload signal", flush=True)
        e2e.check(week.applied + len(session.parked()) == week.counts["clicks"],
                  "some clicks parked no press, or a press was lost")
        label = f"week of {played['clicks']:,} clicks"
        half = samples[len(samples) // 2:]
        rows.append((f"X11 {label}: private dirty memory at the end above the baseline "
                     f"({baseline['dirty KB']:,} KB)", end["dirty KB"] - baseline["dirty KB"], None, 1024, "KB"))
        if len(half) >= 2:
            rows.append((f"X11 {label}: private dirty memory slope over the second half ({len(half)} samples), "
                         "per 10,000 clicks", slope_per_10000_clicks(half), None, SLOPE_GOAL_KB, "KB"))
        rows.append((f"X11 {label}: open descriptors at the end above the baseline ({baseline['descriptors']})",
                     end["descriptors"] - baseline["descriptors"], None, 0, "descriptors"))
        rows.append((f"X11 {label}: main-context sources at the end above the baseline ({baseline['sources']})",
                     end["sources"] - baseline["sources"], None, 0, "sources"))
        rows.append((f"X11 {label}: wake-ups in {IDLE_SECONDS} s idle afterwards", woken, None, 0, "wake-ups"))
        rows.append((f"X11 {label}: duration", duration / 60, None, WEEK_MINUTES_GOAL * scale, "min"))
    except e2e.Failure:
        if host:
            print(f"the host ({'running' if host.process.poll() is None else f'exited {host.process.poll()}'}) "
                  f"said last:\n" + "\n".join(host.output().splitlines()[-HOST_LINES_SHOWN:]), file=sys.stderr)
        raise
    finally:
        session.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bundle")
    parser.add_argument("source")
    parser.add_argument("rows", nargs="?")
    parser.add_argument("--scale", type=float, default=1.0, help="the fraction of the week to run (default 1)")
    arguments = parser.parse_args()
    if not 0 < arguments.scale <= 1:
        parser.error("--scale must lie in (0, 1]")
    if "TAVRIN_E2E_WORK" not in os.environ:
        e2e.private_home()
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable, *sys.argv])
    rows = []
    try:
        run_week(os.path.abspath(arguments.bundle), os.path.abspath(arguments.source), arguments.scale, rows)
    except e2e.Failure as failure:
        print(f"week_figures: {failure}", file=sys.stderr)
        return 1
    report_rows(rows, os.path.abspath(arguments.rows) if arguments.rows else None)
    return 0


if __name__ == "__main__":
    sys.exit(main())
