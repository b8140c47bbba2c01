#!/usr/bin/env python3
"""Fails when a source file includes a header of a library its target does not link.

Reads the manifest the build writes (one line per target: name, folder, the
sources of a folder shared by several executables, and the targets it links)
and checks every include of every file against it: a quoted include must name
a header of the file's own folder or of a project library the target links
directly; an angle include of a known outside library needs that library.
"""
import json
import os
import re
import sys

# The include prefixes of the outside libraries, by the imported target that
# provides them.
OUTSIDE = {
    "PkgConfig::CAIRO": ("cairo.h", "cairo-svg.h", "cairo/"),
    "PkgConfig::PANGO": ("pango/", "fontconfig/", "glib.h", "glib/", "glib-object.h", "gobject/"),
    "PkgConfig::ICU": ("unicode/",),
    "PkgConfig::SPNG": ("spng.h",),
    "PkgConfig::DEFLATE": ("libdeflate.h",),
    "PkgConfig::GTK": ("gtk/", "gdk/", "gtk-layer-shell/", "gio/", "glib.h", "glib/",
                        "glib-object.h", "gobject/", "atk/", "cairo.h", "cairo/", "pango/"),
    "PkgConfig::PLIST": ("plist/",),
    "PkgConfig::SYSTEMD_HEADERS": ("systemd/",),
    "simdjson::simdjson": ("simdjson.h",),
    "nlohmann_json::nlohmann_json": ("nlohmann/",),
    "fmt::fmt": ("fmt/",),
    "tl::expected": ("tl/",),
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def provider(header):
    return [target for target, prefixes in OUTSIDE.items() if header.startswith(prefixes)]


def main(manifest_path, source_root):
    with open(manifest_path) as stream:
        targets = json.load(stream)
    folder_of = {t["name"]: os.path.relpath(t["folder"], source_root) for t in targets}
    faults = []
    for target in targets:
        folder = os.path.relpath(target["folder"], source_root)
        links = set(target["links"])
        allowed = {folder} | {folder_of[l] for l in links if l in folder_of}
        files = target.get("sources") or sorted(
            os.path.join(target["folder"], f) for f in os.listdir(target["folder"])
            if f.endswith((".cpp", ".hpp", ".c", ".h")))
        for path in files:
            with open(path, encoding="utf-8") as stream:
                text = stream.read()
            for kind, header in INCLUDE.findall(text):
                where = os.path.relpath(path, os.path.dirname(source_root))
                if kind == '"':
                    if os.path.dirname(header) not in allowed:
                        faults.append(f"{where}: includes \"{header}\", but {target['name']} "
                                      f"does not link the library of {os.path.dirname(header)}/")
                else:
                    needed = provider(header)
                    if needed and not links.intersection(needed):
                        faults.append(f"{where}: includes <{header}>, but {target['name']} "
                                      f"links none of {', '.join(needed)}")
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"layering: {len(targets)} targets, every include is of a linked library")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
