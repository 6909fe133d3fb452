#!/usr/bin/env python3
"""Writes app/main/startup-order.txt: the program's own functions that run from
its start to the main frame's first paint, in the order they are first met.

An optimised link places them side by side (app/CMakeLists.txt), so that the
start maps fewer pages of the program's code. Run it after changes to the
start-up path, on an optimised build:

    scripts/startup-order.py build/bin/sorvikhld

It starts the program twice on the offscreen platform with a home folder of
its own (the first start seeds the simulated user), the second time under
valgrind's callgrind, which stops counting at the first paint.
"""
import glob
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "app", "main", "startup-order.txt")


def functions(path, program):
    """The program's functions with a cost in one callgrind dump, in file order."""
    objects, names, out = {}, {}, []
    current_object = current = None
    seen = set()
    with open(path, errors="replace") as f:
        for line in f:
            m = re.match(r"(c?)(ob|fn)=\((\d+)\)\s*(.*)", line.rstrip("\n"))
            if m:
                table = objects if m.group(2) == "ob" else names
                if m.group(4):
                    table[m.group(3)] = m.group(4)
                if not m.group(1):
                    if m.group(2) == "ob":
                        current_object = objects.get(m.group(3))
                    else:
                        own = current_object is not None and os.path.basename(current_object) == program
                        current = names.get(m.group(3)) if own else None
                continue
            if current and current not in seen and line[:1] and (line[0].isdigit() or line[0] in "+-*"):
                seen.add(current)
                out.append(re.sub(r"'\d+$", "", current))  # callgrind's recursion marks
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: startup-order.py <optimised build>/bin/sorvikhld")
    exe = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as tmp:
        run = os.path.join(tmp, "run")
        os.mkdir(run, 0o700)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SORVIK_HOME=os.path.join(tmp, "home"),
                   XDG_RUNTIME_DIR=run)
        subprocess.run([exe, "--first-paint"], env=env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)
        dump = os.path.join(tmp, "cg.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", "--separate-threads=yes",
                        "--dump-before=*OnTopLevelPainted*", "--callgrind-out-file=" + dump, exe, "--first-paint"],
                       env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=900)
        # The user-interface thread to its first paint first, then the other threads.
        dumps = sorted(glob.glob(dump + ".1-*")) + sorted(d for d in glob.glob(dump + "-*") if d != dump + "-01")
        if not dumps:
            sys.exit("callgrind wrote no dump")
        order, seen = [], set()
        for d in dumps:
            for name in functions(d, os.path.basename(exe)):
                if name not in seen:
                    seen.add(name)
                    order.append(name)
    with open(OUT + ".tmp", "w") as f:
        f.write("\n".join(order) + "\n")
    os.replace(OUT + ".tmp", OUT)
    print(f"{len(order)} functions written to {os.path.relpath(OUT, ROOT)}")


if __name__ == "__main__":
    main()
