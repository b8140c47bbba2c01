#!/usr/bin/python3
"""`tavrin serve` killed with SIGKILL at random moments while presses stream
in, as the widget parks them, and started again each time: at the end every
press is applied exactly once (a count's value is the number of its presses,
a check is done after an odd number), the queue is empty, and the published
snapshot shows the store's day.

The moments come from a seeded generator; the seed is printed, and
TAVRIN_CRASH_SEED replays a run.

Usage: serve_crash_test.py BUNDLE_DIR"""

import json
import os
import random
import signal
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "integration"))
from main_app_test import Failure, Setting, check  # noqa: E402

DAY = 20000  # the day of the main application tests' NOW
PRESSES = 240
LONGEST_PAUSE_BETWEEN_PRESSES = 0.02  # seconds
LONGEST_LIFE_OF_SERVICE = 0.3  # seconds between one start and its kill
WATER_TARGET = 1_000_000  # never reached: every press adds one
SETTLE_LIMIT = 10.0  # seconds for the last presses to be applied


def park_presses(setting, habits, randomness, parked, failures):
    """The widget's side: one press after another on habits chosen at random."""
    try:
        for _ in range(PRESSES):
            name = randomness.choice(sorted(habits))
            setting.widget("press", "--habit", habits[name], "--day", str(DAY))
            parked[name] += 1
            time.sleep(randomness.uniform(0, LONGEST_PAUSE_BETWEEN_PRESSES))
    except Exception as error:  # handed to the main thread, which reports it
        failures.append(error)


def kill_while_parking(setting, parker, randomness):
    """Kills the service at random moments until the presses stop; answers the
    service left running and how many times it was killed."""
    kills = 0
    service = setting.serve()
    while parker.is_alive():
        time.sleep(randomness.uniform(0, LONGEST_LIFE_OF_SERVICE))
        service.send_signal(signal.SIGKILL)
        service.wait()
        kills += 1
        service = setting.serve()
    return service, kills


def wait_until_stop_signals_held(service):
    """Until the service blocks or catches SIGTERM: a signal before that comes
    before it could take any, and a user's stop comes later than that."""
    bit = 1 << (signal.SIGTERM - 1)
    deadline = time.monotonic() + SETTLE_LIMIT
    while True:
        with open(f"/proc/{service.pid}/status") as file:
            fields = dict(line.split(":", 1) for line in file if ":" in line)
        if (int(fields["SigBlk"], 16) | int(fields["SigCgt"], 16)) & bit:
            return
        check(time.monotonic() < deadline, "the service never held its stop signals")
        time.sleep(0.01)


def expected_day(parked):
    """A count goes up by one a press; two presses on a check cancel out."""
    return {
        "Water": (parked["Water"], "open"),
        "Stretch": (parked["Stretch"] % 2, "done" if parked["Stretch"] % 2 else "open"),
    }


def stored_day(setting):
    """Each habit's value and state on DAY, as `tavrin export` gives the store."""
    document = json.loads(setting.tavrin("export"))
    day = {}
    for habit in document["habits"]:
        records = [record for record in habit["days"] if record["day"] == DAY]
        day[habit["name"]] = ((records[0]["value"], records[0]["state"]) if records else (0, "open"))
    return day


def main():
    bundle = sys.argv[1]
    seed = int(os.environ.get("TAVRIN_CRASH_SEED", time.time_ns() % 1_000_000))
    print(f"seed {seed} (TAVRIN_CRASH_SEED={seed} replays it)")
    randomness = random.Random(seed)
    with tempfile.TemporaryDirectory(prefix="tavrin-serve-crash-") as directory:
        setting = Setting(bundle, directory)
        try:
            setting.tavrin("add", "Water", "--kind", "count", "--target", str(WATER_TARGET))
            setting.tavrin("add", "Stretch")
            habits = setting.habits()
            parked = {name: 0 for name in habits}
            failures = []
            parker = threading.Thread(target=park_presses,
                                      args=(setting, habits, random.Random(randomness.random()),
                                            parked, failures))
            started = time.monotonic()
            parker.start()
            service, kills = kill_while_parking(setting, parker, randomness)
            parker.join()
            try:
                check(not failures, f"parking failed: {failures[0] if failures else ''}")
                deadline = time.monotonic() + SETTLE_LIMIT
                while setting.pending():
                    check(time.monotonic() < deadline, "presses were left parked")
                    time.sleep(0.01)
            finally:
                wait_until_stop_signals_held(service)
                service.send_signal(signal.SIGTERM)
                check(service.wait(timeout=SETTLE_LIMIT) == 0,
                      f"serve exited {service.returncode} on SIGTERM")
            print(f"{PRESSES} presses ({parked}) under {kills} kills in "
                  f"{time.monotonic() - started:.1f} s")

            expected = expected_day(parked)
            stored = stored_day(setting)
            check(stored == expected, f"the store holds {stored}, not {expected}")
            check(setting.pending() == [], "the queue is not empty")
            snapshot = setting.snapshot()
            shown = {habit["name"]: (habit["value"], habit["state"]) for habit in snapshot["habits"]}
            check(snapshot["day"] == DAY and shown == expected,
                  f"the snapshot of day {snapshot['day']} shows {shown}, not {expected}")
            done = sum(state == "done" for _, state in expected.values())
            check(snapshot["done"] == done and snapshot["week"][-1]["done"] == done,
                  f"the snapshot counts {snapshot['done']} done, not {done}")
        except Failure as failure:
            print(f"FAIL (seed {seed}): {failure}")
            return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
