#!/usr/bin/python3
"""The JSON Schema of the snapshot (docs/widget-snapshot.schema.json) against
the widget's own decoder: the example snapshot and broken copies of it are
judged by a real validator (python3-jsonschema) and by `tavrin-widget check`,
and the two must agree wherever a schema can express the rule.

Usage: widget_snapshot_schema_test.py BUNDLE_DIR SOURCE_DIR"""

import copy
import json
import os
import subprocess
import sys
import tempfile

import jsonschema


def set_at(path, value):
    def change(document):
        *parents, last = path
        target = document
        for key in parents:
            target = target[key]
        target[last] = value
    return change


def remove_at(path):
    def change(document):
        *parents, last = path
        target = document
        for key in parents:
            target = target[key]
        del target[last]
    return change


class Replacement:
    def __init__(self, value):
        self.value = value


def replace_with(value):
    return lambda document: Replacement(value)


UUID_TEXT = "3F2A9C1E-6B4D-4E8A-9F71-2C5D8E0B1A43"

# (what, change, whether the widget shows it)
CASES = [
    ("the example as it is", lambda d: None, True),
    ("a missing lastSeven", remove_at(["habits", 2, "lastSeven"]), False),
    ("a missing top-level key", remove_at(["weekdayInitials"]), False),
    ("a missing week key", remove_at(["week", 0, "isToday"]), False),
    ("a null usesTimer", set_at(["habits", 0, "usesTimer"], None), False),
    ("a null name", set_at(["habits", 0, "name"], None), False),
    ("a kind with a capital", set_at(["habits", 0, "kind"], "Check"), False),
    ("the history word missed as a state", set_at(["habits", 0, "state"], "missed"), False),
    ("a fractional done", set_at(["done"], 2.5), False),
    ("a whole number written 2.0", set_at(["done"], 2.0), True),
    ("a number as a string", set_at(["due"], "5"), False),
    ("the largest 64-bit day", set_at(["day"], 9223372036854775807), True),
    ("the smallest 64-bit day", set_at(["day"], -9223372036854775808), True),
    ("a day past the 64-bit range", set_at(["day"], 9223372036854775808), False),
    ("a negative count", set_at(["habits", 0, "value"], -3), True),
    ("a lower-case UUID", set_at(["habits", 0, "id"], UUID_TEXT.lower()), True),
    ("a UUID in braces", set_at(["habits", 0, "id"], "{" + UUID_TEXT + "}"), False),
    ("a UUID without hyphens", set_at(["habits", 0, "id"], UUID_TEXT.replace("-", "")), False),
    # Python's re.search matches $ before a final line feed.
    ("a line feed after a UUID", set_at(["habits", 0, "id"], UUID_TEXT + "\n"), False),
    ("a line feed after the date", set_at(["validUntil"], "2100-01-01T00:00:00Z\n"), False),
    ("a line feed ending a name", set_at(["habits", 0, "name"], "Drink water\n"), True),
    ("an offset and a fraction", set_at(["validUntil"], "2100-01-01T09:15:00.5+01:00"), True),
    ("a lower-case t and z", set_at(["validUntil"], "2100-01-01t00:00:00z"), False),
    ("a space for the T", set_at(["validUntil"], "2100-01-01 00:00:00Z"), False),
    ("hour 24", set_at(["validUntil"], "2100-01-01T24:00:00Z"), False),
    ("no zone", set_at(["validUntil"], "2100-01-01T00:00:00"), False),
    ("a date without time", set_at(["validUntil"], "2100-01-01"), False),
    ("a number as the date", set_at(["validUntil"], 4102444800), False),
    ("extra keys at every level", lambda d: (d.update(mine=1), d["habits"][0].update(x=[1]),
                                             d["week"][0].update(y=None)), True),
    ("empty lists", lambda d: d.update(habits=[], week=[], weekdayInitials=[]), True),
    ("habits as an object", set_at(["habits"], {}), False),
    ("a number among the initials", set_at(["weekdayInitials", 0], 1), False),
    ("isToday as text", set_at(["week", 0, "isToday"], "true"), False),
    ("usesTimer as a number", set_at(["habits", 0, "usesTimer"], 0), False),
    ("a number in lastSeven", set_at(["habits", 0, "lastSeven", 0], 1), False),
    ("an array at the top", replace_with([]), False),
    # json.dump writes these as escapes; the example's emoji icon is a valid pair.
    ("a lone high surrogate in a name", set_at(["habits", 0, "name"], "Drink \ud800water"), False),
    ("a lone low surrogate in an initial", set_at(["weekdayInitials", 0], "\udc00"), False),
    ("a pair in the wrong order in lastSeven", set_at(["habits", 0, "lastSeven", 0], "\udc00\ud800"),
     False),
    ("a lone surrogate in an ignored value", lambda d: d["week"][0].update(mine={"a": ["\ud83e"]}),
     False),
    ("a lone surrogate in an ignored key", lambda d: d.update({"\ud800": 1}), False),
    ("null at the top", replace_with(None), False),
]

# Rules no JSON Schema can state: the widget refuses these, the schema cannot.
BEYOND_A_SCHEMA = [
    ("30 February", set_at(["validUntil"], "2100-02-30T00:00:00Z")),
]


def widget_accepts(widget, path):
    result = subprocess.run([widget, "check", path], capture_output=True, text=True, timeout=30)
    if result.returncode not in (0, 1):
        raise AssertionError(f"check exited {result.returncode}: {result.stderr}")
    return result.returncode == 0, result.stderr.strip()


def main():
    bundle, source = sys.argv[1], sys.argv[2]
    widget = os.path.join(bundle, "bin", "tavrin-widget")
    with open(os.path.join(source, "docs", "widget-snapshot.schema.json")) as file:
        schema = json.load(file)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    with open(os.path.join(source, "data", "example-snapshot.json")) as file:
        example = json.load(file)

    failures = []
    with tempfile.TemporaryDirectory(prefix="tavrin-schema-") as directory:
        path = os.path.join(directory, "snapshot.json")

        def judge(change):
            document = copy.deepcopy(example)
            result = change(document)
            if isinstance(result, Replacement):
                document = result.value
            with open(path, "w") as file:
                json.dump(document, file)
            errors = [error.message for error in validator.iter_errors(document)]
            return widget_accepts(widget, path), errors

        for what, change, shown in CASES:
            (accepted, reason), errors = judge(change)
            if accepted != shown:
                failures.append(f"{what}: check {'accepts' if accepted else 'refuses'} it ({reason})")
            if (not errors) != shown:
                failures.append(f"{what}: the schema {'accepts' if not errors else 'refuses'} it {errors}")
        for what, change in BEYOND_A_SCHEMA:
            (accepted, _), errors = judge(change)
            if accepted or errors:
                failures.append(f"{what}: expected check to refuse and the schema to accept")

    for failure in failures:
        print("FAIL", failure)
    print(f"{len(CASES) + len(BEYOND_A_SCHEMA)} documents judged, {len(failures)} disagreements")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
