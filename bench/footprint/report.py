#!/usr/bin/env python3
"""Footprint of the engine builds: code, data and stack per build, and what each needs at run time.

    bench/footprint/report.py [TREE ...]      (default: build/release build/arm)

For every engine library of each tree (the debug and the release build) and the window layer's
library it links, prints from the section headers (`readelf -S`):
  code      .text + .rodata: the instructions and constants;
  data      initialised writable sections (.data, .data.rel.ro, .got, .init_array, ...);
  bss       zero-filled sections (.bss, .tbss);
  loaded    every read-only section the loader maps (code plus the dynamic symbol and string
            tables, relocations, unwind tables, .plt): what `size` calls text;
and the shared libraries it needs (`readelf -d`), marking the C++ library and libgcc_s, which
device builds must not need. The sum that the device budget counts is the release engine's code
with the whole window layer's code (a program that loads the engine loads all of
libVelmoraWin.so): at most 48 KB (49152 bytes) on ARM.
The stack its functions use: every engine source is compiled again with -fstack-usage (without
link-time optimisation, which would otherwise leave no per-function figures), and the report
gives the largest frame and the frames on the dispatch path (SmeDispatchEvent and what it
calls, application functions not counted); for the window layer, its three largest frames.
ARM trees are read with the cross tools (arm-linux-gnueabihf-readelf).
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The entry point and what it calls out of line: a search (through the lookup memory or not)
# or a transition, one at a time.
DISPATCH_ENTRY = ("SmeDispatchEvent", "DispatchEvent")
DISPATCH_CALLEES = ("Transition", "SearchAndRemember", "SearchFrom", "SearchAncestors", "EmptyMemory")
DISPATCH_PATH = DISPATCH_ENTRY + DISPATCH_CALLEES


def tool(tree, name):
    cross = os.path.exists(os.path.join(tree, "lib", "libKelvaneWCE_A4.so"))
    return ("arm-linux-gnueabihf-" if cross else "") + name


def run(args):
    return subprocess.run(args, capture_output=True, text=True, check=True).stdout


DEVICE_CODE_BUDGET = 48 * 1024
CODE_SECTIONS = (".text", ".rodata")
RUN_TIME_FORBIDDEN = ("libstdc++", "libgcc_s")
SECTION = re.compile(r"^\s*\[\s*\d+\]\s+(\S+)\s+(\S+)\s+[0-9a-f]+\s+[0-9a-f]+\s+([0-9a-f]+)\s+[0-9a-f]+\s+([A-Za-z]*)\s+\d+\s+\d+\s+\d+\s*$")


def sizes(tree, library):
    """code (.text + .rodata), data, bss and loaded read-only bytes, from the section headers."""
    code = data = bss = loaded = 0
    for line in run([tool(tree, "readelf"), "-SW", library]).splitlines():
        match = SECTION.match(line)
        if not match:
            continue
        name, kind, size, flags = match.group(1), match.group(2), int(match.group(3), 16), match.group(4)
        if "A" not in flags:
            continue
        if name in CODE_SECTIONS:
            code += size
        if kind == "NOBITS":
            bss += size
        elif "W" in flags:
            data += size
        else:
            loaded += size
    return {"code": code, "data": data, "bss": bss, "loaded": loaded}


def needed(tree, library):
    return re.findall(r"\(NEEDED\).*\[(.*)\]", run([tool(tree, "readelf"), "-d", library]))


def stack_usage(tree, target):
    """Per-function stack bytes of the target's sources, compiled again with -fstack-usage."""
    commands = json.load(open(os.path.join(tree, "compile_commands.json")))
    frames = {}
    with tempfile.TemporaryDirectory() as scratch:
        for entry in commands:
            if "/%s.dir/" % target not in entry.get("output", entry["command"]):
                continue
            args = shlex.split(entry["command"])
            out = args.index("-o")
            obj = os.path.join(scratch, os.path.basename(args[out + 1]))
            args[out + 1] = obj
            args = [a for a in args if not a.startswith("-flto")] + ["-fno-lto", "-fstack-usage"]
            subprocess.run(args, cwd=entry["directory"], check=True, capture_output=True)
            su = os.path.splitext(obj)[0] + ".su"
            for line in open(su):
                place, size, _ = line.rsplit("\t", 2)
                name = place.split(":", 3)[-1]  # file:line:column:function
                frames[name] = max(frames.get(name, 0), int(size))
    return frames


def plain_name(signature):
    name = signature.split("(")[0]
    return name.split("::")[-1]


def report(tree):
    tree = os.path.abspath(tree)
    lib = os.path.join(tree, "lib")
    if not os.path.isdir(lib):
        print("%s: no such tree (scripts/build <tree> first)" % tree)
        return
    engines = sorted(f for f in os.listdir(lib) if re.match(r"libKelvaneWCE_(W|WD|A4|A4D)\.so$", f))
    print("\n== %s" % os.path.relpath(tree, TOP))
    print("%-24s %8s %8s %8s %8s  %s" % ("library", "code", "data", "bss", "loaded", "needs at run time"))
    figures = {}
    for name in engines + ["libVelmoraWin.so"]:
        path = os.path.join(lib, name)
        if not os.path.exists(path):
            continue
        figures[name] = sizes(tree, path)
        libraries = needed(tree, path)
        forbidden = [n for n in libraries if n.startswith(RUN_TIME_FORBIDDEN)]
        print("%-24s %8d %8d %8d %8d  %s%s" % (name, figures[name]["code"], figures[name]["data"],
                                               figures[name]["bss"], figures[name]["loaded"], " ".join(libraries),
                                               "  (C++ run time: %s)" % " ".join(forbidden) if forbidden else ""))
    device = tool(tree, "").startswith("arm")
    win = figures.get("libVelmoraWin.so", {"code": 0})["code"]
    for name in engines:
        if name.endswith("D.so"):
            continue
        total = figures[name]["code"] + win
        line = "%s with the window layer: %d bytes of code (.text + .rodata: %d + %d, %.1f KB)" % (
            name, total, figures[name]["code"], win, total / 1024)
        if device:
            line += "; device budget %d: %s" % (DEVICE_CODE_BUDGET, "within (%d to spare)" % (DEVICE_CODE_BUDGET - total)
                                                if total <= DEVICE_CODE_BUDGET else "OVER by %d" % (total - DEVICE_CODE_BUDGET))
        print(line)
    for name in engines:
        frames = stack_usage(tree, name[3:-3])
        by_name = {}
        for signature, size in frames.items():
            by_name[plain_name(signature)] = max(by_name.get(plain_name(signature), 0), size)
        largest = max(frames.items(), key=lambda item: item[1])
        path = [(n, by_name[n]) for n in DISPATCH_PATH if n in by_name]
        deepest = (max(by_name.get(n, 0) for n in DISPATCH_ENTRY) +
                   max(by_name.get(n, 0) for n in DISPATCH_CALLEES))
        print("%s stack: largest frame %d bytes (%s); dispatch path %s; deepest dispatch chain %d bytes"
              % (name, largest[1], plain_name(largest[0]),
                 ", ".join("%s %d" % item for item in path), deepest))


def report_window_stack(tree):
    if not os.path.exists(os.path.join(tree, "lib", "libVelmoraWin.so")):
        return
    frames = stack_usage(tree, "VelmoraWin")
    largest = sorted(frames.items(), key=lambda item: -item[1])[:3]
    print("libVelmoraWin.so stack: largest frames %s" % ", ".join("%s %d" % (plain_name(n), size) for n, size in largest))


def main():
    trees = sys.argv[1:] or [os.path.join(TOP, "build", "release"), os.path.join(TOP, "build", "arm")]
    for tree in trees:
        report(tree)
        report_window_stack(os.path.abspath(tree))


if __name__ == "__main__":
    main()
