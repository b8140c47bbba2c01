#!/usr/bin/python3
"""End to end: the main application `tavrin` against the widget's own
commands, in a temporary data directory and container. A habit is added on
the command line, a press is parked with `tavrin-widget press` as a click
parks it, and `tavrin publish` must apply it exactly once: the widget's entry
(`tavrin-widget timeline`) is the same before and after, the queue is empty,
and the published snapshot passes `tavrin-widget check` on its own.

`tavrin serve` must do the same by itself as presses are parked, publish the
new day at its start, and lose or repeat no press however often it is killed.

Usage: main_app_test.py BUNDLE_DIR SCENARIO"""

import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

NOW = "2024-10-04T12:00:00Z"  # day 20000 in UTC
WAIT_LIMIT = 10.0


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Setting:
    def __init__(self, bundle, directory):
        self.tavrin_program = os.path.join(bundle, "bin", "tavrin")
        self.widget_program = os.path.join(bundle, "bin", "tavrin-widget")
        self.container = os.path.join(directory, "container")
        self.environment = dict(os.environ, XDG_DATA_HOME=os.path.join(directory, "data"), TZ="UTC",
                                DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/bus",
                                XDG_RUNTIME_DIR="/nonexistent")

    def run(self, program, command, *arguments, expect=0):
        result = subprocess.run([program, command, "--container", self.container, *arguments],
                                env=self.environment, capture_output=True, text=True,
                                stdin=subprocess.DEVNULL, timeout=60)
        check(result.returncode == expect,
              f"{os.path.basename(program)} {command} {' '.join(arguments)} exited "
              f"{result.returncode}, not {expect}: {result.stderr.strip()}")
        return result.stdout

    def tavrin(self, command, *arguments, expect=0):
        return self.run(self.tavrin_program, command, "--now", NOW, *arguments, expect=expect)

    def widget(self, command, *arguments, expect=0):
        return self.run(self.widget_program, command, *arguments, expect=expect)

    def entry(self):
        return json.loads(self.widget("timeline", "--now", NOW))

    def snapshot_file(self):
        return os.path.join(self.container, "widget-snapshot.json")

    def snapshot(self):
        with open(self.snapshot_file(), encoding="utf-8") as file:
            return json.load(file)

    def pending(self):
        return json.loads(self.widget("pending", "--json"))

    def habits(self):
        return {line.split()[-1]: line.split()[0] for line in self.tavrin("list").splitlines()}

    def serve(self, now=NOW):
        return subprocess.Popen([self.tavrin_program, "serve", "--container", self.container,
                                 "--now", now], env=self.environment, stdin=subprocess.DEVNULL)

    def served(self):
        """Whether the service has published: its snapshot lasts a grace past midnight."""
        return self.snapshot()["validUntil"].endswith("T00:01:00Z")

    def wait_until(self, condition, message):
        deadline = time.monotonic() + WAIT_LIMIT
        while not condition():
            check(time.monotonic() < deadline, message)
            time.sleep(0.005)


def a_parked_press_is_applied_once(setting):
    setting.tavrin("add", "Stretch")
    setting.tavrin("add", "Water", "--kind", "count", "--target", "2")
    habits = setting.habits()
    entry = setting.entry()
    check(entry["state"] == "ready", f"the widget shows {entry['state']}, not ready")
    day = str(entry["snapshot"]["day"])

    for name in ("Stretch", "Water", "Water"):
        setting.widget("press", "--habit", habits[name], "--day", day)
    shown = setting.entry()["snapshot"]
    check(len(setting.pending()) == 3, "the three presses are not parked")

    setting.tavrin("publish")
    check(setting.pending() == [], "the applied presses are still parked")
    check(setting.entry()["snapshot"] == shown,
          "the published day differs from what the widget showed with the presses parked")
    summary = setting.widget("check", setting.snapshot_file())
    check("2 habit" in summary, f"check says: {summary.strip()}")
    snapshot = setting.snapshot()
    check(snapshot["done"] == 2 and snapshot["due"] == 2,
          f"the snapshot says {snapshot['done']} of {snapshot['due']} done, not 2 of 2")

    # Applied once: a second publish changes nothing.
    setting.tavrin("publish")
    check(setting.entry()["snapshot"] == shown, "a second publish applied a press again")
    today = setting.tavrin("today")
    check("done" in today.splitlines()[1] and "2/2" in today, f"today says:\n{today}")


def serve_applies_presses_as_they_are_parked(setting):
    setting.tavrin("add", "Stretch")
    service = setting.serve()
    try:
        setting.wait_until(setting.served, "the service published nothing")
        second = setting.serve()
        try:
            second.wait(timeout=WAIT_LIMIT)
        except subprocess.TimeoutExpired:
            second.kill()
            second.wait()
        check(second.returncode == 0, f"a second serve exited {second.returncode}, not 0")
        day = str(setting.snapshot()["day"])
        setting.widget("press", "--habit", setting.habits()["Stretch"], "--day", day)
        parked = time.monotonic()
        setting.wait_until(lambda: setting.pending() == [], "the press was not applied")
        print(f"applied {1000 * (time.monotonic() - parked):.0f} ms after its parking "
              f"(as seen by polling the queue)")
        check(setting.snapshot()["done"] == 1, "the served snapshot does not show the press")
    finally:
        service.send_signal(signal.SIGTERM)
        check(service.wait(timeout=WAIT_LIMIT) == 0, f"serve exited {service.returncode} on SIGTERM")


def serve_publishes_the_new_day_at_its_start(setting):
    setting.tavrin("add", "Stretch")
    service = setting.serve(now="2024-10-04T23:59:57Z")
    try:
        # Valid a grace past midnight, so that the widget never shows it stale meanwhile.
        setting.wait_until(setting.served,
                           "the service did not publish day 20000 valid a minute past midnight")
        check(setting.snapshot()["day"] == 20000, "the service skipped day 20000")
        setting.wait_until(lambda: setting.snapshot()["day"] == 20001,
                           "the new day was not published at its start")
    finally:
        service.send_signal(signal.SIGTERM)
        service.wait(timeout=WAIT_LIMIT)


def serve_killed_at_any_moment_loses_and_repeats_nothing(setting):
    setting.tavrin("add", "Water", "--kind", "count", "--target", "1000")
    water = setting.habits()["Water"]
    day = str(setting.snapshot()["day"])
    randomness = random.Random(24)
    presses = 40
    service = setting.serve()
    for _ in range(presses):
        setting.widget("press", "--habit", water, "--day", day)
        time.sleep(randomness.uniform(0, 0.03))
        if randomness.random() < 0.3:
            service.kill()
            service.wait()
            service = setting.serve()
    try:
        setting.wait_until(lambda: setting.pending() == [], "presses were left parked")
    finally:
        service.send_signal(signal.SIGTERM)
        service.wait(timeout=WAIT_LIMIT)
    value = setting.snapshot()["habits"][0]["value"]
    check(value == presses, f"{presses} presses counted {value}")


SCENARIOS = {scenario.__name__: scenario for scenario in (
    a_parked_press_is_applied_once, serve_applies_presses_as_they_are_parked,
    serve_publishes_the_new_day_at_its_start,
    serve_killed_at_any_moment_loses_and_repeats_nothing)}


def main():
    bundle, name = sys.argv[1:3]
    with tempfile.TemporaryDirectory(prefix="tavrin-main-app-") as directory:
        try:
            SCENARIOS[name](Setting(bundle, directory))
        except Failure as failure:
            print(f"FAIL {name}: {failure}")
            return 1
    print(f"PASS {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
