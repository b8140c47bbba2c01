#!/usr/bin/python3
"""End to end: the main application `tavrin` against the widget's own
commands, in a temporary data directory and container. A habit is added on
the command line, a press is parked with `tavrin-widget press` as a click
parks it, and `tavrin publish` must apply it exactly once: the widget's entry
(`tavrin-widget timeline`) is the same before and after, the queue is empty,
and the published snapshot passes `tavrin-widget check` on its own.

Usage: main_app_test.py BUNDLE_DIR"""

import json
import os
import subprocess
import sys
import tempfile

NOW = "2024-10-04T12:00:00Z"  # day 20000 in UTC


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


def main():
    bundle = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="tavrin-main-app-") as directory:
        setting = Setting(bundle, directory)
        try:
            setting.tavrin("add", "Stretch")
            setting.tavrin("add", "Water", "--kind", "count", "--target", "2")
            habits = {line.split()[-1]: line.split()[0]
                      for line in setting.tavrin("list").splitlines()}
            entry = setting.entry()
            check(entry["state"] == "ready", f"the widget shows {entry['state']}, not ready")
            day = str(entry["snapshot"]["day"])

            for name in ("Stretch", "Water", "Water"):
                setting.widget("press", "--habit", habits[name], "--day", day)
            shown = setting.entry()["snapshot"]
            check(len(json.loads(setting.widget("pending", "--json"))) == 3,
                  "the three presses are not parked")

            setting.tavrin("publish")
            check(json.loads(setting.widget("pending", "--json")) == [],
                  "the applied presses are still parked")
            check(setting.entry()["snapshot"] == shown,
                  "the published day differs from what the widget showed with the presses parked")
            summary = setting.widget("check", setting.snapshot_file())
            check("2 habit" in summary, f"check says: {summary.strip()}")
            with open(setting.snapshot_file(), encoding="utf-8") as file:
                snapshot = json.load(file)
            check(snapshot["done"] == 2 and snapshot["due"] == 2,
                  f"the snapshot says {snapshot['done']} of {snapshot['due']} done, not 2 of 2")

            # Applied once: a second publish changes nothing.
            setting.tavrin("publish")
            check(setting.entry()["snapshot"] == shown, "a second publish applied a press again")
            today = setting.tavrin("today")
            check("done" in today.splitlines()[1] and "2/2" in today, f"today says:\n{today}")
        except Failure as failure:
            print(f"FAIL: {failure}")
            return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
