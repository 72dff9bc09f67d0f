#!/usr/bin/env python3
"""Writes Bench.h and Bench.cpp: the benchmark machine in the engine's generated-file format.

The tree is complete, 4 levels below the root with 3 children per composite, numbered in
pre-order as tree_shape.h numbers it. State names spell the path from the root: S0, S01, S012,
S0120 (the first child of the first child ...). Run it from this folder after changing the shape
or the handlers; the output is committed beside it.
"""

LEVELS = 4
FANOUT = 3
APP = "Bench"
NOTE = "NOTE: The Velmora will add mapping macros between /*{{ and /*}}. Do NOT modify manually."


def build_tree():
    """Returns the states in pre-order as (name, path) with path a tuple of child indices."""
    states = []

    def visit(path):
        states.append((APP if not path else "S" + "".join(map(str, path)), path))
        if len(path) < LEVELS:
            for k in range(FANOUT):
                visit(path + (k,))

    visit(())
    return states


def main():
    states = build_tree()
    by_path = {path: name for name, path in states}

    def sibling(path, step):
        return by_path[path[:-1] + ((path[-1] + step) % FANOUT,)]

    def top_level_across(path, step):
        return by_path[((path[0] + step) % FANOUT,)]

    def handlers(path):
        if len(path) == LEVELS:
            return [
                ("EV_IntA", "SME_INTERNAL_TRAN"),
                ("EV_IntB", "SME_INTERNAL_TRAN"),
                ("EV_SibNext", sibling(path, 1)),
                ("EV_SibPrev", sibling(path, 2)),
                ("EV_AcrossNext", top_level_across(path, 1)),
                ("EV_AcrossPrev", top_level_across(path, 2)),
                ("EV_PostNext", sibling(path, 1)),
                ("EV_PostPrev", sibling(path, 2)),
                ("EV_Posted", "SME_INTERNAL_TRAN"),
            ]
        if len(path) == 1:
            return [("EV_UpA", "SME_INTERNAL_TRAN"), ("EV_UpB", "SME_INTERNAL_TRAN")]
        return []

    with open(APP + ".h", "w", newline="\n") as h:
        h.write("/*\nFILE:%s.h\n%s\n*/\n\n" % (APP, NOTE))
        h.write("#ifndef %s_H\n#define %s_H\n\n#include \"sme.h\"\n\n" % (APP.upper(), APP.upper()))
        h.write("#ifdef __cplusplus\nextern \"C\" {\n#endif\n\n")
        h.write("SME_BEGIN_STATE_DECLARE(%s)\n\t/*{{SME_STATE_DECLARE(%s)*/\n" % (APP, APP))
        for name, _ in states:
            h.write("\tSME_STATE_DECLARE(%s)\n" % name)
        h.write("\tSME_MAX_STATE(%s)\n\t/*}}SME_STATE_DECLARE*/\nSME_END_STATE_DECLARE\n\n" % APP)
        h.write("/*{{SME_BEGIN_EVENT_HANDLER(%s)*/\n" % APP)
        for fn in ("BenchEntry", "BenchLeafEntry", "BenchExit", "BenchAction"):
            h.write("int %s(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);\n" % fn)
        h.write("/*}}SME_END_EVENT_HANDLER*/\n\n#ifdef __cplusplus\n}\n#endif\n\n#endif\n\n")

    with open(APP + ".cpp", "w", newline="\n") as c:
        c.write("/*\nFILE: %s.c/cpp\n%s\n*/\n\n" % (APP, NOTE))
        c.write("#include \"sme.h\"\n#include \"%s.h\"\n#include \"bench_events.h\"\n\n" % APP)
        for name, path in states:
            entry = "BenchLeafEntry" if len(path) == LEVELS else "BenchEntry"
            c.write("SME_BEGIN_STATE_DEF(%s,%s)\n\t/*{{SME_STATE_DEF(%s,%s)*/\n" % (APP, name, APP, name))
            c.write("\tSME_STATE_ENTRY_FUNC(%s)\n\tSME_STATE_EXIT_FUNC(BenchExit)\n" % entry)
            for event, target in handlers(path):
                c.write("\tSME_ON_EVENT(%s,BenchAction,%s)\n" % (event, target))
            c.write("\t/*}}SME_STATE_DEF*/\nSME_END_STATE_DEF\n\n")
        c.write("/*{{SME_STATE_RAMULO_SEPARATOR}}*/\n\n")
        c.write("SME_BEGIN_STATE_TREE_DEF(%s)\n\t/*{{SME_STATE_TREE_DEF(%s)*/\n" % (APP, APP))
        for name, path in states:
            parent = "SME_INVALID_STATE" if not path else (by_path[path[:-1]] if len(path) > 1 else "0")
            default = by_path[path + (0,)] if len(path) < LEVELS else "-1"
            c.write("\tSME_STATE(%s,%s,%s,%s)\n" % (APP, name, parent, default))
        c.write("\t/*}}SME_STATE_TREE_DEF*/\nSME_END_STATE_TREE_DEF\n\n")
        c.write("/*{{SME_DEC_IMP_SEPARATOR}}*/\n\nSME_APPLICATION_DEF(%s, \"%s\")\n" % (APP, APP))


if __name__ == "__main__":
    main()
