#!/usr/bin/python3
"""End to end: the example main application (examples/habit_app.py) against
the widget's own commands, in a temporary container. Presses are parked with
`tavrin-widget press`; the widget's entry (`tavrin-widget timeline`) before
the application runs must equal the entry after it has applied and published
them, and the applied presses must be gone from the queue.

Usage: example_app_test.py BUNDLE_DIR SOURCE_DIR SCENARIO"""

import datetime
import json
import os
import signal
import subprocess
import sys
import tempfile
import time
import uuid

DAY = 20150
WAIT_LIMIT = 60.0


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def habit(name, kind, state, value=0, target=1, uses_timer=False):
    return {"id": str(uuid.uuid4()).upper(), "name": name, "icon": "sf:star.fill", "colorIndex": 3,
            "kind": kind, "target": target, "value": value, "unit": "", "state": state,
            "streak": 2, "usesTimer": uses_timer, "history": ["done", "missed"]}


# Every row of the table: each kind in each state, counts on both sides of the target.
def every_kind_and_state():
    habits = []
    for state in ("done", "open", "slipped", "skipped"):
        habits.append(habit(f"check {state}", "check", state, value=1 if state == "done" else 0))
        habits.append(habit(f"duration {state}", "duration", state, target=30,
                            value=30 if state == "done" else 0))
        habits.append(habit(f"timed duration {state}", "duration", state, target=30, value=12,
                            uses_timer=True))
        habits.append(habit(f"avoid {state}", "avoid", state))
    habits += [
        habit("count done past target", "count", "done", value=9, target=8),
        habit("count open reaching", "count", "open", value=7, target=8),
        habit("count open short", "count", "open", value=2, target=8),
        habit("count slipped reaching", "count", "slipped", value=7, target=8),
        habit("count slipped short", "count", "slipped", value=0, target=8),
        habit("count skipped", "count", "skipped", value=7, target=8),
    ]
    return habits


class Setting:
    def __init__(self, bundle, source, directory):
        self.widget = os.path.join(bundle, "bin", "tavrin-widget")
        self.app = os.path.join(source, "examples", "habit_app.py")
        self.container = os.path.join(directory, "container")
        self.store = os.path.join(directory, "store.json")
        # No session bus: the reloads reach nobody, and the test needs none.
        self.environment = dict(os.environ, DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/bus")

    def command(self, *arguments, allowed=(0,)):
        result = subprocess.run([self.widget, arguments[0], "--container", self.container,
                                 *arguments[1:]], capture_output=True, text=True, timeout=60,
                                env=self.environment)
        check(result.returncode in allowed,
              f"tavrin-widget {' '.join(arguments)} exited {result.returncode}: {result.stderr}")
        return result.stdout

    def app_arguments(self):
        return [sys.executable, self.app, "--store", self.store, "--container", self.container,
                "--widget", self.widget, "--today", str(DAY)]

    def run_app(self):
        result = subprocess.run(self.app_arguments() + ["--once"], capture_output=True, text=True,
                                timeout=60, env=self.environment)
        check(result.returncode == 0, f"the application failed: {result.stderr}")
        return result

    def write_store(self, habits):
        with open(self.store, "w") as file:
            json.dump({"day": DAY, "habits": habits, "pastDays": {}, "handled": []}, file)

    def read_store(self):
        with open(self.store) as file:
            return json.load(file)

    def press(self, habit_id, day=DAY):
        self.command("press", "--habit", habit_id, "--day", str(day))

    def pending(self):
        return json.loads(self.command("pending", "--json"))

    def published(self):
        with open(os.path.join(self.container, "widget-snapshot.json")) as file:
            return json.load(file)

    def entry(self):
        # An instant an hour before the published snapshot expires.
        valid_until = datetime.datetime.fromisoformat(
            self.published()["validUntil"].replace("Z", "+00:00"))
        now = (valid_until - datetime.timedelta(hours=1)).strftime("%Y-%m-%dT%H:%M:%SZ")
        entry = json.loads(self.command("timeline", "--now", now))
        check(entry["state"] == "ready", f"the widget is not ready: {entry}")
        del entry["date"]
        return entry


def habit_states(entry):
    return {h["name"]: (h["state"], h["value"]) for h in entry["snapshot"]["habits"]}


def describe_difference(before, after):
    lines = []
    old, new = habit_states(before), habit_states(after)
    for name in old:
        if old[name] != new.get(name):
            lines.append(f"  {name}: widget showed {old[name]}, application made {new.get(name)}")
    for key in ("done", "due", "week"):
        if before["snapshot"][key] != after["snapshot"][key]:
            lines.append(f"  {key}: {before['snapshot'][key]} became {after['snapshot'][key]}")
    return "\n".join(lines) or f"  {before} became {after}"


def applies_presses_as_the_widget_showed_them(setting, presses_of):
    """Parks presses by `presses_of(habits)`, a list of habit ids (repeats
    allowed), and checks the entry is the same after the application ran."""
    habits = setting.read_store()["habits"]
    other_day = setting.published()["day"] - 1
    for habit_id in presses_of(habits):
        setting.press(habit_id)
    # Ignored by the widget: another day, and a habit the snapshot lacks.
    setting.press(habits[0]["id"], day=other_day)
    setting.press(str(uuid.uuid4()).upper())
    before = setting.entry()
    check(len(setting.pending()) > 0, "nothing was parked")

    result = setting.run_app()
    after = setting.entry()
    check(before == after, "the widget's entry changed when the application applied the presses:\n"
          + describe_difference(before, after))
    left = setting.pending()
    check(left == [], f"presses left in the queue: {left}")
    check(setting.read_store()["handled"] == [], "the store still remembers removed presses")
    check("handled" in result.stdout, f"the application said: {result.stdout!r}")
    return after


def one_press_on_every_kind_and_state(setting):
    setting.write_store(every_kind_and_state())
    setting.run_app()
    before = setting.entry()
    after = applies_presses_as_the_widget_showed_them(setting, lambda habits: [h["id"] for h in habits])
    states = habit_states(after)
    # A few rows of the table, stated outright rather than taken from the widget.
    expected = {
        "check done": ("open", 0), "check slipped": ("done", 1), "check skipped": ("open", 0),
        "count open reaching": ("done", 8), "count open short": ("open", 3),
        "count done past target": ("done", 10), "count skipped": ("open", 7),
        "duration open": ("done", 30), "timed duration open": ("open", 12),
        "avoid slipped": ("slipped", 0), "avoid skipped": ("open", 0),
    }
    for name, state in expected.items():
        check(states[name] == state, f"{name}: {states[name]}, expected {state}")
    check(before != after, "the presses changed nothing")


def several_presses_on_one_habit(setting):
    habits = [habit("check", "check", "open"),
              habit("count", "count", "open", value=5, target=8),
              habit("duration", "duration", "done", value=20, target=20),
              habit("skipped count", "count", "skipped", value=1, target=3)]
    setting.write_store(habits)
    setting.run_app()
    presses = [habits[0]["id"]] * 3 + [habits[1]["id"]] * 4 + [habits[2]["id"]] * 2 + \
        [habits[3]["id"]] * 3
    after = applies_presses_as_the_widget_showed_them(setting, lambda _: presses)
    check(habit_states(after) == {"check": ("done", 1), "count": ("done", 9),
                                  "duration": ("done", 20), "skipped count": ("done", 3)},
          f"unexpected result {habit_states(after)}")
    check(after["snapshot"]["done"] == 4, f"done is {after['snapshot']['done']}")


def a_press_parked_while_the_application_runs_is_applied_once(setting):
    counter = habit("glasses", "count", "open", value=0, target=1000)
    setting.write_store([counter])
    setting.run_app()
    loop = subprocess.Popen(setting.app_arguments() + ["--interval", "0.02"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                            env=setting.environment)
    presses = 40
    try:
        for _ in range(presses):
            setting.press(counter["id"])
        deadline = time.monotonic() + WAIT_LIMIT
        while setting.pending() and time.monotonic() < deadline:
            time.sleep(0.05)
    finally:
        loop.send_signal(signal.SIGTERM)
        try:
            _, errors = loop.communicate(timeout=WAIT_LIMIT)
        except subprocess.TimeoutExpired:
            # Left running, it would go on pressing on other tests' time.
            loop.kill()
            _, errors = loop.communicate()
    check(loop.returncode == 0, f"the application's loop ended with {loop.returncode}: {errors}")
    setting.run_app()
    check(setting.pending() == [], "presses left in the queue")
    stored = setting.read_store()["habits"][0]["value"]
    shown = setting.entry()["snapshot"]["habits"][0]["value"]
    check(stored == presses and shown == presses,
          f"{presses} presses: the store counts {stored}, the widget shows {shown}")


def reloads_come_after_the_applied_presses_are_removed(setting):
    """On a private session bus: every round's `sync` reloads the widgets once,
    and only once the presses it applied are gone, so no widget reads the new
    snapshot with its presses still parked."""
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    heard = []
    bus.signal_subscribe(None, "app.tavrin.Tavrin.Widget", "ReloadTimelines",
                         "/app/tavrin/Tavrin/Widget", None, Gio.DBusSignalFlags.NONE,
                         lambda *signal: heard.append((signal[5].unpack(), setting.pending())))
    environment = dict(setting.environment)
    environment["DBUS_SESSION_BUS_ADDRESS"] = os.environ["DBUS_SESSION_BUS_ADDRESS"]
    setting.environment = environment

    def wait_for(count):
        context = GLib.MainContext.default()
        deadline = time.monotonic() + WAIT_LIMIT
        while len(heard) < count and time.monotonic() < deadline:
            context.iteration(False)
            time.sleep(0.01)
        # Anything more would come at once.
        end = time.monotonic() + 0.5
        while time.monotonic() < end:
            context.iteration(False)
            time.sleep(0.01)
        check(len(heard) == count, f"expected {count} reloads, heard {heard}")

    check_habit = habit("check", "check", "open")
    setting.write_store([check_habit])
    setting.run_app()
    wait_for(1)
    check(heard[0] == (("TavrinWidget",), []), f"the first round's reload: {heard[0]}")
    # The press itself reloads too; then the sync's single reload finds the queue empty.
    setting.press(check_habit["id"])
    wait_for(2)
    setting.run_app()
    wait_for(3)
    check(heard[2] == (("TavrinWidget",), []), f"the reload after applying: {heard[2]}")


def a_new_day_applies_the_old_days_presses_then_closes_it(setting):
    stretch = habit("stretch", "check", "open")
    setting.write_store([stretch])
    setting.run_app()
    setting.press(stretch["id"])                # for the day still shown: applied, then closed
    setting.press(stretch["id"], day=DAY - 1)   # for a closed day: dropped
    result = subprocess.run(setting.app_arguments()[:-1] + [str(DAY + 2), "--once"],
                            capture_output=True, text=True, timeout=60, env=setting.environment)
    check(result.returncode == 0, result.stderr)
    check("dropped a press for the closed day" in result.stderr, result.stderr)
    check(setting.pending() == [], "presses left in the queue")
    snapshot = setting.published()
    check(snapshot["day"] == DAY + 2, f"the snapshot is for day {snapshot['day']}")
    shown = snapshot["habits"][0]
    check((shown["state"], shown["value"], shown["lastSeven"][-2:]) == ("open", 0, ["done", "missed"]),
          f"the new day shows {shown}")
    check([(d["day"], d["done"], d["due"]) for d in snapshot["week"][-3:]] ==
          [(DAY, 1, 1), (DAY + 1, 0, 1), (DAY + 2, 0, 1)], f"the week: {snapshot['week']}")
    setting.command("check")


def help_and_usage(setting):
    result = subprocess.run([sys.executable, setting.app, "--help"], capture_output=True, text=True)
    check(result.returncode == 0 and "--interval" in result.stdout and "--once" in result.stdout,
          f"--help: {result.returncode} {result.stdout}")
    result = subprocess.run([sys.executable, setting.app, "--once", "--interval", "3"],
                            capture_output=True, text=True)
    check(result.returncode == 2, f"--once with --interval exited {result.returncode}")
    # A fresh store is made with a handful of habits, and the snapshot passes the widget's check.
    result = subprocess.run(setting.app_arguments() + ["--once"], capture_output=True, text=True,
                            env=setting.environment)
    check(result.returncode == 0, result.stderr)
    check(len(setting.read_store()["habits"]) == 5, "no default habits")
    setting.command("check")


SCENARIOS = {scenario.__name__: scenario for scenario in (
    one_press_on_every_kind_and_state, several_presses_on_one_habit,
    a_press_parked_while_the_application_runs_is_applied_once,
    reloads_come_after_the_applied_presses_are_removed,
    a_new_day_applies_the_old_days_presses_then_closes_it, help_and_usage)}


def main():
    bundle, source, name = sys.argv[1:4]
    with tempfile.TemporaryDirectory(prefix="tavrin-example-app-") as directory:
        try:
            SCENARIOS[name](Setting(bundle, source, directory))
        except Failure as failure:
            print(f"FAIL {name}: {failure}")
            return 1
    print(f"PASS {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
