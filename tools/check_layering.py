#!/usr/bin/env python3
"""Holds the build to the order of its layers.

Reads the manifest the build writes (build/layering.json: the order of the
library folders bottom up, and every target's kind, folder, links and the links
it must never carry) and fails, naming the place, on:
- a link from a library or program to a project library that does not come
  before it in the order (up a layer, or sideways out of order), or from a test
  to a library above the one it tests;
- a cycle of links;
- a target that carries, through any chain of links, a library it must not;
- a quoted include of a header of a project library the target does not link
  (directly; a test may include what its libraries carry), or an angle include
  of an outside library it does not link;
- with --doc FILE: a map of the libraries in FILE that differs from the one
  made from the manifest (--write-doc FILE writes it).

  tools/check_layering.py MANIFEST [--doc FILE | --write-doc FILE]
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
    "PkgConfig::ZLIB": ("zlib.h",),
    "PkgConfig::GTK": ("gtk/", "gdk/", "gtk-layer-shell/", "gio/", "glib.h", "glib/",
                       "glib-object.h", "gobject/", "atk/", "cairo.h", "cairo/", "pango/", "X11/",
                       "wayland-client"),
    "PkgConfig::PLIST": ("plist/",),
    "PkgConfig::SYSTEMD_HEADERS": ("systemd/",),
    "PkgConfig::SQLITE3": ("sqlite3.h",),
    "simdjson::simdjson": ("simdjson.h",),
    "nlohmann_json::nlohmann_json": ("nlohmann/",),
    "fmt::fmt": ("fmt/",),
    "tl::expected": ("tl/",),
}
# Layers that may use only some of the layers below them: the main
# application stands beside the command line and the desktop host, on the core.
LAYER_REACH = {"app": ("core", "app")}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
SOURCE_SUFFIXES = (".cpp", ".hpp", ".c", ".h")
DOC_BEGIN = "<!-- The libraries: made by tools/check_layering.py --write-doc; do not edit. -->"
DOC_END = "<!-- End of the libraries. -->"


class Tree:
    def __init__(self, manifest):
        self.root = manifest["root"]
        self.order = manifest["order"]
        self.targets = {t["name"]: t for t in manifest["targets"]}
        self.rank_of_folder = {folder: i for i, folder in enumerate(self.order)}

    def relative_folder(self, target):
        return os.path.relpath(target["folder"], self.root)

    def mirrored(self, target):
        """The src/ folder a target stands for: its own, or the one its tests mirror."""
        folder = self.relative_folder(target)
        top, _, rest = folder.partition("/")
        return rest if top in ("src", "tests") else folder

    def rank(self, target):
        """Its place in the order; above every library for what is outside src/'s folders."""
        return self.rank_of_folder.get(self.mirrored(target), len(self.order))

    def layer(self, target):
        return self.mirrored(target).split("/")[0]

    def project_links(self, target):
        return [self.targets[link] for link in target["links"] if link in self.targets]

    def closure(self, target):
        """Every name it carries through chains of links, project and outside."""
        seen, stack = set(), list(target["links"])
        while stack:
            name = stack.pop()
            if name in seen:
                continue
            seen.add(name)
            if name in self.targets:
                stack.extend(self.targets[name]["links"])
        return seen

    def files(self, target):
        if target["sources"]:
            return target["sources"]
        folder = target["folder"]
        return sorted(os.path.join(folder, name) for name in os.listdir(folder)
                      if name.endswith(SOURCE_SUFFIXES))


def where(tree, target):
    return f"{target['name']} ({tree.relative_folder(target)})"


def order_faults(tree):
    for target in tree.targets.values():
        for link in tree.project_links(target):
            if target["kind"] == "test":
                if link["kind"] == "test-support" or tree.rank(link) <= tree.rank(target):
                    continue
                yield (f"{where(tree, target)} links {where(tree, link)}, a library above "
                       f"the one it tests")
            elif tree.rank(link) >= tree.rank(target):
                own, other = tree.layer(target), tree.layer(link)
                direction = (f"sideways within {own}" if own == other else f"up from {own} to {other}")
                yield (f"{where(tree, target)} links {where(tree, link)}, which does not come "
                       f"before it in the layers' order ({direction}; cmake/Layers.cmake)")


def reach_faults(tree):
    for target in tree.targets.values():
        if target["kind"] not in ("library", "program"):
            continue
        layer = tree.layer(target)
        reach = LAYER_REACH.get(layer)
        for link in tree.project_links(target) if reach else []:
            if tree.layer(link) not in reach:
                yield (f"{where(tree, target)} links {where(tree, link)}, but the {layer} layer "
                       f"uses only {' and '.join(reach)}")


def cycle_faults(tree):
    state = {}  # name -> "open" while on the path, "done" after

    def visit(name, path):
        state[name] = "open"
        for link in tree.project_links(tree.targets[name]):
            if state.get(link["name"]) == "open":
                cycle = path[path.index(link["name"]):] + [link["name"]]
                yield "cycle of links: " + " -> ".join(cycle)
            elif link["name"] not in state:
                yield from visit(link["name"], path + [link["name"]])
        state[name] = "done"

    for name in sorted(tree.targets):
        if name not in state:
            yield from visit(name, [name])


def forbidden_faults(tree):
    for target in tree.targets.values():
        carried = tree.closure(target)
        for name in target["forbidden"]:
            if name in carried:
                yield f"{where(tree, target)} carries {name}, which it must not link"


def include_faults(tree):
    folder_of = {name: tree.mirrored(t) for name, t in tree.targets.items()}
    for target in tree.targets.values():
        is_test = target["kind"] in ("test", "test-support")
        links = tree.closure(target) if is_test else set(target["links"])
        allowed = {tree.mirrored(target)} | {folder_of[l] for l in links if l in folder_of}
        allowed.update(target.get("includes", []))
        if is_test:
            allowed.add("support")
        for path in tree.files(target):
            with open(path, encoding="utf-8") as stream:
                text = stream.read()
            place = os.path.relpath(path, tree.root)
            for kind, header in INCLUDE.findall(text):
                if kind == '"':
                    header_folder = os.path.dirname(header)
                    if header_folder and header_folder not in allowed:
                        yield (f"{place}: includes \"{header}\", but {target['name']} does "
                               f"not link the library of {header_folder}/")
                else:
                    needed = [t for t, prefixes in OUTSIDE.items() if header.startswith(prefixes)]
                    if needed and not links.intersection(needed):
                        yield (f"{place}: includes <{header}>, but {target['name']} links "
                               f"none of {', '.join(needed)}")


def libraries_map(tree):
    """The map of the libraries for the architecture document, made from the manifest."""
    rows = ["| Library | Folder | Links (project libraries, then outside ones) |",
            "|---|---|---|"]
    for folder in tree.order:
        for target in sorted((t for t in tree.targets.values()
                              if t["kind"] in ("library", "program")
                              and tree.relative_folder(t) == "src/" + folder),
                             key=lambda t: t["name"]):
            project = [l for l in target["links"] if l in tree.targets]
            outside = [l for l in target["links"] if l not in tree.targets]
            links = ", ".join(f"`{l}`" for l in project + outside) or "nothing"
            rows.append(f"| `{target['name']}` | `src/{folder}` | {links} |")
    return "\n".join([DOC_BEGIN, "", *rows, "", DOC_END])


def doc_faults(tree, path):
    with open(path, encoding="utf-8") as stream:
        text = stream.read()
    begin, end = text.find(DOC_BEGIN), text.find(DOC_END)
    if begin < 0 or end < begin:
        yield f"{path}: has no map of the libraries between its markers"
        return
    if text[begin:end + len(DOC_END)] != libraries_map(tree):
        yield (f"{path}: the map of the libraries differs from the build's; run "
               f"tools/check_layering.py build/layering.json --write-doc {path}")


def write_doc(tree, path):
    with open(path, encoding="utf-8") as stream:
        text = stream.read()
    begin, end = text.find(DOC_BEGIN), text.find(DOC_END)
    if begin < 0 or end < begin:
        print(f"layering: {path} has no markers to write the map between", file=sys.stderr)
        return 2
    text = text[:begin] + libraries_map(tree) + text[end + len(DOC_END):]
    with open(path, "w", encoding="utf-8") as stream:
        stream.write(text)
    return 0


def main(arguments):
    if len(arguments) not in (1, 3) or (len(arguments) == 3 and
                                        arguments[1] not in ("--doc", "--write-doc")):
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    with open(arguments[0], encoding="utf-8") as stream:
        tree = Tree(json.load(stream))
    if len(arguments) == 3 and arguments[1] == "--write-doc":
        return write_doc(tree, arguments[2])
    faults = [*order_faults(tree), *reach_faults(tree), *cycle_faults(tree), *forbidden_faults(tree),
              *include_faults(tree)]
    if len(arguments) == 3:
        faults.extend(doc_faults(tree, arguments[2]))
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"layering: {len(tree.targets)} targets in {len(tree.order)} ordered folders; "
          f"every link goes down the order, every include is of a linked library")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
