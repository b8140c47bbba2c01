#!/usr/bin/env python3
"""A small main application for the Tavrin widget, in Python 3 with only its
standard library: it owns a handful of habits in a JSON store of its own,
publishes the day's snapshot for the widget, and applies the presses the
widget parks. It talks to the widget only through the `tavrin-widget`
commands `pending` and `sync`, and follows docs/integration.md.

One round:
  1. List the parked presses (`tavrin-widget pending --json`), in the order
     the widget reads them.
  2. Apply, in that order, each press for the store's day by the table of
     docs/integration.md; drop presses for an earlier day (that day is closed);
     leave presses for a later day parked. Every press handled is remembered in
     the store, which is saved durably before anything is published, so that a
     crash between the steps never applies a press twice.
  3. Start a new day when the calendar has moved on.
  4. Publish the snapshot and remove exactly the presses handled, as one step
     for a widget that reads meanwhile, then reload it (`tavrin-widget sync -
     ID...`); then forget them.

A press parked while a round runs is not in its list: the widget goes on
showing it over the new snapshot, and the next round applies it.

The store (created with five habits when missing) is one JSON object:
  day       the day number of the habits' state (days since 1970-01-01 in
            local time, unless --today says otherwise)
  habits    the habits, each with the snapshot's habit keys except lastSeven,
            plus "history": the status words of the days before, oldest first
  pastDays  {"<day>": {"done": N, "due": N}} of the days before, for the strip
  handled   ids of presses handled but not yet removed from the queue
"""

import argparse
import contextlib
import datetime
import json
import os
import signal
import subprocess
import sys
import tempfile
import threading
import uuid

PROGRAM = "habit_app"
EPOCH = datetime.date(1970, 1, 1)
WEEK_LENGTH = 7
WEEKDAY_INITIALS = "MTWTFSS"  # Monday first, as date.weekday() counts
HISTORY_WORDS = {"done": "done", "skipped": "none", "slipped": "slipped", "open": "missed"}
SNAPSHOT_KEYS = ["id", "name", "icon", "colorIndex", "kind", "target", "value", "unit", "state",
                 "streak", "usesTimer"]


class CommandFailed(Exception):
    pass


# --- the store --------------------------------------------------------------

def default_habits():
    def habit(name, icon, color, kind, target, unit, uses_timer=False):
        return {"id": str(uuid.uuid4()).upper(), "name": name, "icon": icon, "colorIndex": color,
                "kind": kind, "target": target, "value": 0, "unit": unit, "state": "open",
                "streak": 0, "usesTimer": uses_timer, "history": []}
    return [
        habit("Drink water", "sf:drop.fill", 4, "count", 8, "glasses"),
        habit("Read", "sf:book.fill", 1, "duration", 30, "min"),
        habit("Meditate", "sf:brain.head.profile", 7, "duration", 10, "min", uses_timer=True),
        habit("Stretch", "emoji:🧘", 2, "check", 1, ""),
        habit("No sugar", "sf:leaf.fill", 5, "avoid", 1, ""),
    ]


def load_store(path, today):
    try:
        with open(path, encoding="utf-8") as file:
            store = json.load(file)
    except FileNotFoundError:
        return {"day": today, "habits": default_habits(), "pastDays": {}, "handled": []}
    store.setdefault("pastDays", {})
    store.setdefault("handled", [])
    return store


def write_durably(path, text):
    """Temporary file, flush, rename, flush of the directory: a reader or a
    power cut sees the old file or the new one, never a part."""
    directory = os.path.dirname(os.path.abspath(path))
    os.makedirs(directory, mode=0o700, exist_ok=True)
    descriptor, temporary = tempfile.mkstemp(dir=directory, prefix=".store-", suffix=".tmp")
    try:
        with os.fdopen(descriptor, "w", encoding="utf-8") as file:
            file.write(text)
            file.flush()
            os.fsync(file.fileno())
        os.replace(temporary, path)
    except BaseException:
        # Gone already when the failure came after the rename.
        with contextlib.suppress(FileNotFoundError):
            os.unlink(temporary)
        raise
    directory_descriptor = os.open(directory, os.O_RDONLY | os.O_DIRECTORY)
    try:
        os.fsync(directory_descriptor)
    finally:
        os.close(directory_descriptor)


def save_store(path, store):
    write_durably(path, json.dumps(store, indent=2, ensure_ascii=False) + "\n")


# --- what one press does ----------------------------------------------------

def apply_press(habit):
    """The widget's table: the snapshot with the press applied must look as the
    widget showed it with the press parked."""
    if habit["state"] == "skipped":
        habit["state"] = "open"
        return
    was_done = habit["state"] == "done"
    kind = habit["kind"]
    if kind == "check":
        habit["state"], habit["value"] = ("open", 0) if was_done else ("done", 1)
    elif kind == "count":
        habit["value"] += 1
        if habit["value"] >= habit["target"]:
            habit["state"] = "done"
    elif kind == "duration" and not habit["usesTimer"]:
        habit["state"], habit["value"] = ("open", 0) if was_done else ("done", habit["target"])
    # A timed duration and an avoid habit do not change.


def handle_presses(store, presses):
    """Applies the presses for the store's day in the given order; returns the
    ids handled (applied or dropped) in this round."""
    habits = {}
    for habit in store["habits"]:
        habits.setdefault(habit["id"].upper(), habit)  # the first of an id, as the widget does
    already = set(store["handled"])
    handled = []
    for press in presses:
        press_id = press["id"].upper()
        if press_id in already:
            handled.append(press_id)  # applied by a round that stopped before removing it
            continue
        if press["day"] > store["day"]:
            continue  # a day not begun here yet: it waits
        if press["day"] == store["day"] and press["habitID"].upper() in habits:
            apply_press(habits[press["habitID"].upper()])
        elif press["day"] < store["day"]:
            print(f"{PROGRAM}: dropped a press for the closed day {press['day']}", file=sys.stderr)
        handled.append(press_id)
        store["handled"].append(press_id)
    return handled


# --- days -------------------------------------------------------------------

def day_number(date):
    return (date - EPOCH).days


def date_of(day):
    return EPOCH + datetime.timedelta(days=day)


def start_of_day(day):
    """The instant local midnight begins the day, in UTC, as the widget reads it."""
    local = datetime.datetime.combine(date_of(day), datetime.time()).astimezone()
    return local.astimezone(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


def close_day(store):
    habits = store["habits"]
    store["pastDays"][str(store["day"])] = {
        "done": sum(1 for habit in habits if habit["state"] == "done"), "due": len(habits)}
    for habit in habits:
        word = HISTORY_WORDS.get(habit["state"], "none")
        if habit["kind"] == "avoid" and habit["state"] == "open":
            word = "done"  # an avoid habit kept open all day was kept
        habit["history"] = (habit["history"] + [word])[-WEEK_LENGTH:]
        if word == "done":
            habit["streak"] += 1
        elif word != "none":
            habit["streak"] = 0
        habit["state"], habit["value"] = "open", 0
    store["day"] += 1
    for day in list(store["pastDays"]):
        if int(day) < store["day"] - WEEK_LENGTH:
            del store["pastDays"][day]


def move_to(store, today):
    # After a week away every remembered day is one the app did not see.
    while store["day"] < today:
        if today - store["day"] > WEEK_LENGTH:
            store["day"] = today - WEEK_LENGTH
        close_day(store)


# --- the snapshot -----------------------------------------------------------

def snapshot_of(store):
    day = store["day"]
    habits = store["habits"]
    done = sum(1 for habit in habits if habit["state"] == "done")
    week = []
    for column_day in range(day - WEEK_LENGTH + 1, day + 1):
        past = store["pastDays"].get(str(column_day), {"done": 0, "due": 0})
        today = column_day == day
        week.append({"day": column_day, "done": done if today else past["done"],
                     "due": len(habits) if today else past["due"], "isToday": today})
    return {
        "day": day,
        "validUntil": start_of_day(day + 1),
        "done": done,
        # Every habit is due: a press moves a habit in or out of done, never in or out of due.
        "due": len(habits),
        "habits": [dict({key: habit[key] for key in SNAPSHOT_KEYS},
                        lastSeven=(["none"] * WEEK_LENGTH + habit["history"])[-WEEK_LENGTH:])
                   for habit in habits],
        "week": week,
        "weekdayInitials": [WEEKDAY_INITIALS[date_of(entry["day"]).weekday()] for entry in week],
        # A key of the application's own; the widget ignores it and sync keeps it.
        "exampleApp": {"handledPresses": len(store["handled"])},
    }


# --- the widget's commands --------------------------------------------------

class Widget:
    def __init__(self, program, container):
        self.program = program
        self.container = ["--container", container] if container else []

    def run(self, command, *arguments, stdin=None, allowed=(0,)):
        result = subprocess.run([self.program, command, *self.container, *arguments],
                                input=stdin, capture_output=True, text=True)
        if result.returncode not in allowed:
            raise CommandFailed(f"tavrin-widget {command} exited {result.returncode}: "
                                f"{result.stderr.strip()}")
        return result

    def pending(self):
        return json.loads(self.run("pending", "--json").stdout)

    def sync(self, snapshot, handled):
        # 1: some presses were gone already, which is what removing asks for.
        self.run("sync", "-", *handled, stdin=json.dumps(snapshot, indent=2, ensure_ascii=False),
                 allowed=(0, 1))


def run_round(arguments, widget):
    today = arguments.today if arguments.today is not None else day_number(datetime.date.today())
    store = load_store(arguments.store, today)
    handled = handle_presses(store, widget.pending())
    move_to(store, today)
    save_store(arguments.store, store)

    widget.sync(snapshot_of(store), handled)
    if handled:
        store["handled"] = [press for press in store["handled"] if press not in handled]
        save_store(arguments.store, store)
        print(f"{PROGRAM}: handled {len(handled)} press{'es' if len(handled) != 1 else ''}",
              flush=True)


def default_store():
    data_home = os.environ.get("XDG_DATA_HOME", "")
    if not data_home.startswith("/"):
        data_home = os.path.join(os.path.expanduser("~"), ".local", "share")
    return os.path.join(data_home, "tavrin-example-app", "store.json")


def parse_arguments(argv):
    parser = argparse.ArgumentParser(
        prog="habit_app.py",
        description="An example main application for the Tavrin widget: publishes the day's "
                    "habits and applies the presses the widget parks.",
        epilog="Exit status: 0 on success (or when stopped), 1 when a round of --once fails, "
               "2 for a usage error.")
    parser.add_argument("--store", default=default_store(),
                        help="the application's own JSON store (default: %(default)s); "
                             "created with five habits when missing")
    parser.add_argument("--container", help="the shared container instead of the app group's")
    parser.add_argument("--widget", default=os.environ.get("TAVRIN_WIDGET", "tavrin-widget"),
                        help="the tavrin-widget command (default: $TAVRIN_WIDGET or %(default)s)")
    parser.add_argument("--today", type=int,
                        help="take this day number as today instead of the calendar's")
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--once", action="store_true", help="run one round and exit")
    mode.add_argument("--interval", type=float, default=2.0,
                      help="seconds between rounds when running in a loop (default: %(default)s)")
    arguments = parser.parse_args(argv)
    if arguments.interval <= 0:
        parser.error("--interval must be above 0")
    return arguments


def main(argv):
    arguments = parse_arguments(argv)
    widget = Widget(arguments.widget, arguments.container)
    if arguments.once:
        try:
            run_round(arguments, widget)
        except (CommandFailed, OSError, ValueError) as error:
            print(f"{PROGRAM}: {error}", file=sys.stderr)
            return 1
        return 0

    # A signal stops the loop once the round under way is over. Raised in the
    # middle of a round, as an exception, it could be lost: a cleanup that
    # fails in turn replaces it with an error the loop goes on after.
    stop = threading.Event()

    def stop_after_this_round(number, frame):
        stop.set()
        # A second signal ends the program at once.
        signal.signal(number, signal.SIG_DFL)

    for number in (signal.SIGTERM, signal.SIGINT):
        signal.signal(number, stop_after_this_round)
    while not stop.is_set():
        try:
            run_round(arguments, widget)
        except (CommandFailed, OSError, ValueError) as error:
            # The next round tries again; nothing handled is forgotten.
            print(f"{PROGRAM}: {error}", file=sys.stderr, flush=True)
        stop.wait(arguments.interval)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
