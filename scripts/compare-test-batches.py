#!/usr/bin/env python3
"""Compares the test programs' code of a batch (unity) build with that of a
build that compiles each test source on its own.

    scripts/compare-test-batches.py [--parts] PER_FILE_BUILD BATCH_BUILD [TARGET ...]

With --parts it compares the program's parts (the sorvik_* libraries, which
the test build compiles in batches too) instead of the test programs.

A batch puts several test sources in one translation unit, so a call in one
source can bind to a neighbour's file-local function of the same name when
that one is the better overload, or to a name that a neighbour's
using-directive brings in. Both builds are unoptimised, so each function's
machine code names every function it calls and every object it reads: for
every function of a test program's own objects the instructions and the
symbols they refer to must be the same in both builds (string and constant
data are compared only by where they live, their place in the object
differs). The static initialisers, one per source in one build and one per
batch in the other, are compared by the sum of what they call.
Prints each difference; exits 1 if there is any.
"""
import collections
import hashlib
import os
import re
import subprocess
import sys
from concurrent.futures import ProcessPoolExecutor

FUNC = re.compile(r'^[0-9a-f]+ <(.+)>:$')
RELOC = re.compile(r'^\s*[0-9a-f]+: (R_\S+)\s+(\S+?)([+-]0x[0-9a-f]+)?$')
INSN = re.compile(r'^\s*[0-9a-f]+:\s+(.*)$')
TARGET = re.compile(r'\b[0-9a-f]+ <([^>]+)>')
# A displacement to code or data elsewhere in the object: named by the comment
# or the relocation that goes with it.
RIP = re.compile(r'-?0x[0-9a-f]+\(%rip\)')
# A section or local label: its offsets depend on the rest of the object.
LOCAL = re.compile(r'^(\.[\w.$]*|\$.*)$')
# Functions made once per translation unit.
PER_UNIT = re.compile(r'^(_GLOBAL__sub_[ID]_|(_Z\d+)?__static_initialization_and_destruction|_sub_[ID]_)')
# What each translation unit's initialiser does once: the address checker's
# registration of the unit, the unit's own initialiser, the streams' set-up
# (with its call at exit) that <iostream> brings.
PER_UNIT_CALL = re.compile(r'^(__asan_|<local>$|(_Z\d+)?__static_initialization_and_destruction|'
                           r'_ZNSt8ios_base4Init[CD]\*Ev$|__cxa_atexit$|__dso_handle$)')


# The fill between one function and the next.
PAD = re.compile(r'^(nop|xchg\s+%ax,%ax|cs nopw|data16|int3)')
# Numbered per translation unit: unnamed enumerations' names.
UNNAMED = re.compile(r'\._anon_\d+')
# The complete and base object constructors and destructors are often one
# body under two names; which name the disassembly shows varies.
STRUCTORS = re.compile(r'(?<=[0-9A-Za-z_])([CD])[12](?=[EI])')


def canonical(s):
    return STRUCTORS.sub(r'\1*', UNNAMED.sub('._anon_', s))


def symbol(s):
    return '<local>' if LOCAL.match(s) else canonical(s)


def read_object(path):
    """{function: digest} and a Counter of what the per-unit functions call."""
    out = subprocess.run(['objdump', '-dr', '--no-show-raw-insn', path],
                         capture_output=True, text=True, check=True).stdout
    funcs, init = {}, collections.Counter()
    name, body = None, []

    def close():
        if name is None:
            return
        if PER_UNIT.match(name):
            for line in body:
                if line.startswith('R '):
                    callee = line.split()[2]
                elif line.startswith('T '):
                    callee = line[2:]
                else:
                    continue
                if not PER_UNIT_CALL.match(callee):
                    init[callee] += 1
        elif DUMP:
            funcs[name] = '\n'.join(body)
        else:
            funcs[name] = hashlib.sha1('\n'.join(body).encode()).hexdigest()

    for raw in out.splitlines():
        m = FUNC.match(raw)
        if m:
            close()
            name, body = canonical(m.group(1)), []
            continue
        if name is None:
            continue
        m = RELOC.match(raw)
        if m:
            body.append('R %s %s' % (m.group(1), symbol(m.group(2))))
            continue
        m = INSN.match(raw)
        if m:
            insn = m.group(1).strip()
            if PAD.match(insn):
                continue
            # Branch targets: within the function by offset, elsewhere by name.
            targets = TARGET.findall(insn)
            insn = TARGET.sub(lambda t: '<%s>' % canonical(t.group(1)), RIP.sub('(%rip)', insn))
            for t in targets:
                base = canonical(t.split('+')[0])
                if base != name:
                    body.append('T %s' % symbol(base))
            body.append('I ' + insn)
    close()
    return funcs, init


def objects(build, target):
    """The objects of one test program, by its folder under the build."""
    found = []
    for top in DIRS[build].get(target, []):
        for root, _, files in os.walk(top):
            found += [os.path.join(root, f) for f in files if f.endswith('.o')]
    return sorted(found)


DIRS = {}
DUMP = os.environ.get('DUMP')


PARTS = False


def index(build):
    """Each test program's (or program part's) object folders under BUILD."""
    dirs = collections.defaultdict(list)
    top = build if PARTS else os.path.join(build, 'tests')
    for root, subdirs, _ in os.walk(top):
        if PARTS and os.path.join(build, 'tests') in root:
            continue
        for d in subdirs:
            if d.endswith('.dir') and d.startswith('sorvik_' if PARTS else 'test_'):
                dirs[d[:-4]].append(os.path.join(root, d))
    DIRS[build] = dirs


def program(build, target):
    """{function: set of digests} and the summed per-unit calls."""
    funcs, init = collections.defaultdict(set), collections.Counter()
    for o in objects(build, target):
        f, i = read_object(o)
        for k, v in f.items():
            funcs[k].add(v)
        init.update(i)
    return funcs, init


def compare(per_file, batch, target):
    a, ai = program(per_file, target)
    b, bi = program(batch, target)
    problems = []
    if not b:
        return ['%s: no objects in %s' % (target, batch)]
    for name in sorted(set(a) | set(b)):
        if name not in b:
            problems.append('%s: %s only in the per-file build' % (target, name))
        elif name not in a:
            problems.append('%s: %s only in the batch build' % (target, name))
        elif not b[name] <= a[name]:
            problems.append('%s: %s differs' % (target, name))
    if ai != bi:
        diff = (ai - bi) + (bi - ai)
        problems.append('%s: the static initialisers differ in %s' %
                        (target, ', '.join(sorted(diff)[:8])))
    return problems


def main():
    global PARTS
    args = sys.argv[1:]
    if args and args[0] == '--parts':
        PARTS = True
        args = args[1:]
    if len(args) < 2:
        sys.exit(__doc__)
    per_file, batch = args[0], args[1]
    index(per_file)
    index(batch)
    targets = args[2:] or sorted(DIRS[batch])
    jobs = int(os.environ.get('JOBS', max(1, (os.cpu_count() or 2) // 2)))
    with ProcessPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(compare, [per_file] * len(targets), [batch] * len(targets), targets))
    problems = [p for r in results for p in r]
    for p in problems:
        print(p)
    print('%d %s compared, %d differences' % (len(targets), 'program parts' if PARTS else 'test programs', len(problems)))
    sys.exit(1 if problems else 0)


if __name__ == '__main__':
    main()
