#!/usr/bin/env python3
"""The layering check fails on each way a build can leave the layers' order.

Each case is a small tree of four ordered folders (core/a, core/b, host, app/x) with
a manifest as the build writes it, changed in one way; the check must name the
fault, and the tree without the change must pass.
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "check_layering.py")
ORDER = ["core/a", "core/b", "host", "app/x"]


def sound_tree():
    """Folder -> (kind, links, files); the names follow the build's."""
    return {
        "tavrin_core_a": ("library", "src/core/a", [], {"a.hpp": "#pragma once\n"}),
        "tavrin_core_b": ("library", "src/core/b", ["tavrin_core_a", "fmt::fmt"],
                          {"b.cpp": '#include "core/a/a.hpp"\n#include <fmt/format.h>\n'}),
        "tavrin_host": ("library", "src/host", ["tavrin_core_b"],
                        {"h.cpp": '#include "core/b/b.hpp"\n'}),
        "tavrin_app_x": ("library", "src/app/x", ["tavrin_core_b"],
                         {"x.cpp": '#include "core/b/b.hpp"\n'}),
        "tavrin_core_b_tests": ("test", "tests/core/b", ["tavrin_core_b", "tavrin_test_support"],
                                {"b_test.cpp": '#include "core/a/a.hpp"\n#include "support/s.hpp"\n'}),
        "tavrin_test_support": ("test-support", "tests/support", [], {"s.hpp": ""}),
    }


def with_links(name, links):
    def change(tree):
        kind, folder, _, files = tree[name]
        tree[name] = (kind, folder, links, files)
    return change


def with_file(name, file_name, text):
    def change(tree):
        tree[name][3][file_name] = text
    return change


CASES = [
    # (what, change, forbidden, the words the check must print)
    ("a core library linking the host", with_links("tavrin_core_a", ["tavrin_host"]), {},
     "tavrin_core_a (src/core/a) links tavrin_host (src/host), which does not come before it in the layers' order (up from core to host"),
    ("a link sideways, to a later library of the same layer",
     with_links("tavrin_core_a", ["tavrin_core_b"]), {}, "(sideways within core; cmake/Layers.cmake)"),
    ("the application using a layer beside it", with_links("tavrin_app_x", ["tavrin_host"]), {},
     "tavrin_app_x (src/app/x) links tavrin_host (src/host), but the app layer uses only core and app"),
    ("a cycle", with_links("tavrin_core_a", ["tavrin_core_b"]), {},
     "cycle of links: tavrin_core_b -> tavrin_core_a -> tavrin_core_b"),
    ("an include of a library that is not linked",
     with_file("tavrin_core_a", "x.cpp", '#include "host/h.hpp"\n'), {},
     'src/core/a/x.cpp: includes "host/h.hpp", but tavrin_core_a does not link the library of host/'),
    ("an outside header without its library",
     with_file("tavrin_host", "g.cpp", "#include <gtk/gtk.h>\n"), {},
     "src/host/g.cpp: includes <gtk/gtk.h>, but tavrin_host links none of PkgConfig::GTK"),
    ("a test of a library that links one above it",
     with_links("tavrin_core_b_tests", ["tavrin_core_b", "tavrin_host"]), {},
     "links tavrin_host (src/host), a library above the one it tests"),
    ("a forbidden library carried through a chain of links", lambda tree: None,
     {"tavrin_host": ["fmt::fmt"]}, "tavrin_host (src/host) carries fmt::fmt, which it must not link"),
]


def write_tree(root, tree, forbidden):
    targets = []
    for name, (kind, folder, links, files) in tree.items():
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        for file_name, text in files.items():
            with open(os.path.join(root, folder, file_name), "w") as stream:
                stream.write(text)
        targets.append({"name": name, "kind": kind, "folder": os.path.join(root, folder),
                        "sources": [], "links": links, "forbidden": forbidden.get(name, [])})
    manifest = os.path.join(root, "layering.json")
    with open(manifest, "w") as stream:
        json.dump({"root": root, "order": ORDER, "targets": targets}, stream)
    return manifest


def check(tree, forbidden=None, doc_text=None, write_doc_first=False):
    """The check's status and output; with doc_text, also against that map."""
    with tempfile.TemporaryDirectory() as root:
        command = [sys.executable, CHECK, write_tree(root, tree, forbidden or {})]
        if doc_text is not None:
            doc = os.path.join(root, "architecture.md")
            with open(doc, "w") as stream:
                stream.write(doc_text)
            if write_doc_first:
                subprocess.run(command + ["--write-doc", doc], check=True, capture_output=True)
            command += ["--doc", doc]
        result = subprocess.run(command, capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr


class LayeringCheck(unittest.TestCase):
    def test_the_sound_tree_passes(self):
        status, output = check(sound_tree())
        self.assertEqual(status, 0, output)

    def test_each_fault_fails_and_is_named(self):
        for what, change, forbidden, words in CASES:
            with self.subTest(what):
                tree = sound_tree()
                change(tree)
                status, output = check(tree, forbidden)
                self.assertEqual(status, 1, output)
                self.assertIn(words, output)

    def test_the_map_of_the_libraries_must_match_the_build(self):
        markers = ("<!-- The libraries: made by tools/check_layering.py --write-doc; do not edit. -->\n"
                   "stale\n<!-- End of the libraries. -->\n")
        status, output = check(sound_tree(), None, "# Map\n" + markers, False)
        self.assertEqual(status, 1, output)
        self.assertIn("differs from the build's", output)
        status, output = check(sound_tree(), None, "# Map\n" + markers, True)
        self.assertEqual(status, 0, output)


if __name__ == "__main__":
    unittest.main()
