#!/usr/bin/env python3
"""Moves the source folders so that each path names its layer.

Run once from the root of a clean checkout; kept so that the move can be read,
repeated on a branch that began before it, and reviewed as a script rather than
as thousands of changed lines. It moves the folders of src/ and their mirrors in
tests/ with git, rewrites quoted includes in src/, tests/, bench/ and fuzz/, the
add_subdirectory lines, and the few paths other files name, then formats the
files whose includes changed. Library names are left for a commit of their own.

  tools/relay_by_layer.py [--dry-run]
"""
import os
import re
import subprocess
import sys

# Old folder under src/ (and tests/) -> new folder, bottom up.
MOVES = [
    ("platform/foundation", "core/foundation"),
    ("platform/widgetkit", "core/widgetkit"),
    ("platform/appintents", "core/appintents"),
    ("model", "core/model"),
    ("storage", "core/storage"),
    ("strings", "core/strings"),
    ("palette", "core/palette"),
    ("timeline", "core/timeline"),
    ("intent", "core/intent"),
    ("platform/intl", "toolkit/intl"),
    ("platform/ui/views", "toolkit/views"),
    ("platform/ui/text", "toolkit/text"),
    ("platform/ui/layout", "toolkit/layout"),
    ("platform/ui/paint", "toolkit/paint"),
    ("platform/ui/export", "toolkit/export"),
    ("platform/ui/hit_testing", "toolkit/hit_testing"),
    ("visuals", "face/visuals"),
    ("views", "face/layouts"),
    ("widget", "face/widget"),
    ("command_line", "cli/framework"),
    ("headless_commands", "cli/headless_commands"),
    ("drawing_commands", "cli/drawing_commands"),
]
CODE_ROOTS = ("src", "tests", "bench", "fuzz")
CODE_SUFFIXES = (".cpp", ".hpp", ".c", ".h")
QUOTED_INCLUDE = re.compile(r'^(\s*#\s*include\s*")([^"]+)(")', re.M)
SUBDIRECTORY = re.compile(r"^(\s*add_subdirectory\()([^)\s]+)(\))", re.M)
# Other files that name a moved folder by its path.
PATH_MENTIONS = ("docs/architecture.md",)


def moved(path):
    """The new path of a path below a moved folder; the path itself otherwise."""
    for old, new in sorted(MOVES, key=lambda move: -len(move[0])):
        if path == old or path.startswith(old + "/"):
            return new + path[len(old):]
    return path


def git(*arguments, dry_run):
    if dry_run:
        print("git", *arguments)
        return
    subprocess.run(["git", *arguments], check=True)


def remove_emptied_parents(path, root):
    parent = os.path.dirname(path)
    while parent != root and os.path.isdir(parent) and not os.listdir(parent):
        os.rmdir(parent)
        parent = os.path.dirname(parent)


def move_folders(dry_run):
    for root in ("src", "tests"):
        # Deepest first, so that platform/ui/views leaves before platform/ui does.
        for old, new in sorted(MOVES, key=lambda move: -len(move[0])):
            source = os.path.join(root, old)
            if not os.path.isdir(source):
                continue
            target = os.path.join(root, new)
            if not dry_run:
                os.makedirs(os.path.dirname(target), exist_ok=True)
            git("mv", source, target, dry_run=dry_run)
            if not dry_run:
                remove_emptied_parents(source, root)


def rewrite(path, pattern, dry_run):
    with open(path, encoding="utf-8") as stream:
        text = stream.read()
    changed = pattern.sub(lambda m: m.group(1) + moved(m.group(2)) + m.group(3), text)
    if changed == text:
        return False
    if dry_run:
        print("rewrite", path)
    else:
        with open(path, "w", encoding="utf-8") as stream:
            stream.write(changed)
    return True


def tracked_files():
    listing = subprocess.run(["git", "ls-files", *CODE_ROOTS], check=True,
                             capture_output=True, text=True).stdout
    return [path for path in listing.splitlines() if os.path.exists(path)]


def rewrite_includes(dry_run):
    touched = []
    for path in tracked_files():
        if path.endswith(CODE_SUFFIXES) and rewrite(path, QUOTED_INCLUDE, dry_run):
            touched.append(path)
    return touched


def rewrite_subdirectories(dry_run):
    for listing in ("src/CMakeLists.txt", "tests/CMakeLists.txt"):
        rewrite(listing, SUBDIRECTORY, dry_run)


def rewrite_mentions(dry_run):
    backquoted = re.compile(r"(`)([a-z_/]+)(`)")
    for path in PATH_MENTIONS:
        rewrite(path, backquoted, dry_run)


def main(arguments):
    dry_run = "--dry-run" in arguments
    if not dry_run and subprocess.run(["git", "diff", "--quiet", "HEAD"]).returncode != 0:
        print("relay: the checkout has uncommitted changes; commit or stash them first",
              file=sys.stderr)
        return 2
    move_folders(dry_run)
    touched = rewrite_includes(dry_run)
    rewrite_subdirectories(dry_run)
    rewrite_mentions(dry_run)
    if touched and not dry_run:
        subprocess.run(["clang-format", "-i", *touched], check=True)
    print(f"relay: {len(MOVES)} folders moved, includes rewritten in {len(touched)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
