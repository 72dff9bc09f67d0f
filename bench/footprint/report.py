#!/usr/bin/env python3
"""Footprint of the engine builds: code, data and stack per build, and what each needs at run time.

    bench/footprint/report.py [TREE ...]      (default: build/release build/arm)

For every engine library of each tree (the debug and the release build) and the window layer's
library it links, prints the code (text), initialised data and zero-filled data (bss) of
`size`, the shared libraries it needs (`readelf -d`), and the stack its functions use: every
engine source is compiled again with -fstack-usage (without link-time optimisation, which would
otherwise leave no per-function figures), and the report gives the largest frame and the frames
on the dispatch path (SmeDispatchEvent and what it calls, application functions not counted).
ARM trees are read with the cross tools (arm-linux-gnueabihf-size, -readelf).
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DISPATCH_PATH = ("SmeDispatchEvent", "DispatchEvent", "DispatchRemembered", "DispatchAndRemember",
                 "DispatchPlainly", "TransitionByPlan", "RunTransition")


def tool(tree, name):
    cross = os.path.exists(os.path.join(tree, "lib", "libKelvaneWCE_A4.so"))
    return ("arm-linux-gnueabihf-" if cross else "") + name


def run(args):
    return subprocess.run(args, capture_output=True, text=True, check=True).stdout


def sizes(tree, library):
    line = run([tool(tree, "size"), library]).splitlines()[1].split()
    return int(line[0]), int(line[1]), int(line[2])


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
                name = place.split(":")[-1]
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
    print("%-24s %8s %8s %8s  %s" % ("library", "code", "data", "bss", "needs at run time"))
    for name in engines + ["libVelmoraWin.so"]:
        path = os.path.join(lib, name)
        if not os.path.exists(path):
            continue
        text, data, bss = sizes(tree, path)
        print("%-24s %8d %8d %8d  %s" % (name, text, data, bss, " ".join(needed(tree, path))))
    win = os.path.join(lib, "libVelmoraWin.so")
    for name in engines:
        if name.endswith("D.so"):
            continue
        text = sizes(tree, os.path.join(lib, name))[0] + (sizes(tree, win)[0] if os.path.exists(win) else 0)
        print("%s with the window layer: %d bytes of code (%.1f KB)" % (name, text, text / 1024))
    for name in engines:
        frames = stack_usage(tree, name[3:-3])
        by_name = {}
        for signature, size in frames.items():
            by_name[plain_name(signature)] = max(by_name.get(plain_name(signature), 0), size)
        largest = max(frames.items(), key=lambda item: item[1])
        path = [(n, by_name[n]) for n in DISPATCH_PATH if n in by_name]
        deepest = max(by_name.get("SmeDispatchEvent", 0), by_name.get("DispatchEvent", 0)) + max(by_name.get("DispatchAndRemember", 0),
                                                             by_name.get("DispatchPlainly", 0),
                                                             by_name.get("TransitionByPlan", 0)) + by_name.get(
                                                                 "RunTransition", 0)
        print("%s stack: largest frame %d bytes (%s); dispatch path %s; deepest dispatch chain %d bytes"
              % (name, largest[1], plain_name(largest[0]),
                 ", ".join("%s %d" % item for item in path), deepest))


def main():
    trees = sys.argv[1:] or [os.path.join(TOP, "build", "release"), os.path.join(TOP, "build", "arm")]
    for tree in trees:
        report(tree)


if __name__ == "__main__":
    main()
