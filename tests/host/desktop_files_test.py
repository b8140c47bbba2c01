#!/usr/bin/python3
"""The desktop entry, the AppStream metadata and the systemd user unit the
build makes: the validators give no error or warning, and every name the
desktop knows the widget by is the application id, so that it matches the
window to its entry. What the validators still hint at is printed.

Run: desktop_files_test.py DATA_DIR APPLICATION_ID BUNDLE_DIR screenshot=URL,
DATA_DIR being the build's data folder and URL the build's screenshot setting
(empty for none)."""

import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from gi.repository import GLib


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def validated(command, path, faults, environment=None):
    """Runs a validator; its lines that `faults` accepts fail the test, the
    others are printed."""
    result = subprocess.run([*command, path], capture_output=True, text=True, timeout=60, env=environment)
    lines = (result.stdout + result.stderr).splitlines()
    check(result.returncode == 0 and not any(faults(line) for line in lines),
          f"{command[0]} {os.path.basename(path)} exited {result.returncode}:\n" + "\n".join(lines))
    for line in lines:
        print(f"{command[0]}: {line}")


def desktop_entry(path):
    """The main group's keys and values, read as launchers read them."""
    keys = GLib.KeyFile()
    keys.load_from_file(path, GLib.KeyFileFlags.NONE)
    group = "Desktop Entry"
    return {key: keys.get_string(group, key) for key in keys.get_keys(group)[0]}


def exec_arguments(value):
    """An Exec value's arguments, as a launcher runs them. %% is the one field
    code a written entry may hold."""
    return GLib.shell_parse_argv(value.replace("%%", "%"))[1]


def test(data, application_id, bundle, screenshot_setting):
    entry_path = os.path.join(data, f"{application_id}.desktop")
    validated(["desktop-file-validate"], entry_path, lambda line: "error:" in line or "warning:" in line)
    entry = desktop_entry(entry_path)
    for key in ("Icon", "StartupWMClass"):
        check(entry.get(key) == application_id, f"{key}={entry.get(key)}, not {application_id}")
    command = exec_arguments(entry["Exec"])
    check(command[:2] == [os.path.join(bundle, "bin", "tavrin-widget"), "host"], f"Exec runs {command}")

    metainfo_path = os.path.join(data, f"{application_id}.metainfo.xml")
    validated(["appstreamcli", "validate", "--pedantic", "--no-net"], metainfo_path,
              lambda line: line.startswith(("E:", "W:")))
    component = ElementTree.parse(metainfo_path).getroot()
    names = {
        "id": component.findtext("id"),
        "launchable": component.findtext("launchable[@type='desktop-id']"),
        "icon": component.findtext("icon[@type='stock']"),
    }
    wanted = {"id": application_id, "launchable": f"{application_id}.desktop", "icon": application_id}
    check(names == wanted, f"the metadata names {names}, not {wanted}")
    # A screenshot only where the build names a public picture.
    url = screenshot_setting.removeprefix("screenshot=")
    images = [image.text for image in component.findall("screenshots/screenshot/image")]
    check(images == ([url] if url else []), f"the metadata's screenshots are {images}, the setting {url!r}")


def test_user_unit(data, application_id, bundle):
    """The unit as an instance, verified by systemd in a user manager of the
    test's own."""
    template = os.path.join(data, f"{application_id}@.service")
    with open(template) as file:
        lines = file.read().splitlines()
    command = f'ExecStart="{os.path.join(bundle, "bin", "tavrin-widget")}" host --family %i'
    check(command in lines, f"{os.path.basename(template)} does not say {command}")
    if shutil.which("systemd-analyze") is None:
        print("systemd-analyze is not installed; the unit is not verified")
        return
    with tempfile.TemporaryDirectory() as work:
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        instance = os.path.join(work, f"{application_id}@medium.service")
        shutil.copy(template, instance)
        environment = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        validated(["systemd-analyze", "--user", "--man=no", "verify"], instance, lambda line: True,
                  environment)


def main():
    if len(sys.argv) != 5 or not sys.argv[4].startswith("screenshot="):
        print(f"usage: {sys.argv[0]} DATA_DIR APPLICATION_ID BUNDLE_DIR screenshot=URL")
        return 2
    try:
        test(*sys.argv[1:])
        test_user_unit(*sys.argv[1:4])
    except Failure as failure:
        print(f"FAILED: {failure}")
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
