#!/usr/bin/env python3
"""Refuses a strong symbol defined in more than one of the project's static libraries.

Usage: check-symbols.py <library.a> [<library.a>...]

Which of two such definitions a program gets depends on the link order, so the two
must become one. Weak and unique symbols (inline functions, templates, vtables of
inline classes) are left alone: the linker merges them by rule.
Prints every symbol defined twice with its libraries and exits 1 when there is one.
"""
import collections
import os
import subprocess
import sys

STRONG = set('TDBRGS')


def defined(library):
    out = subprocess.run(['nm', '--defined-only', '-g', '-P', library], check=True,
                         capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        # Archive member headers ("lib.a[x.o]:") have no type column.
        if len(parts) >= 2 and parts[1] in STRONG:
            names.add(parts[0])
    return names


def defined_in_each(libraries):
    """The strong symbols of each library, from one run of nm over them all (its start costs
    more than reading a library): each member's symbols follow its header "<library>[<member>]:".
    A list nm's headers cannot be told apart in is read library by library."""
    paths = set(libraries)
    if len(paths) < 2 or any(not p.endswith('.a') or '[' in p for p in paths):
        return {p: defined(p) for p in paths}
    out = subprocess.run(['nm', '--defined-only', '-g', '-P'] + sorted(paths), check=True,
                         capture_output=True, text=True).stdout
    names = {p: set() for p in paths}
    current = None
    for line in out.splitlines():
        if line.endswith(']:') and line[:line.rfind('[')] in names:
            current = names[line[:line.rfind('[')]]
            continue
        parts = line.split()
        if len(parts) >= 2 and parts[1] in STRONG:
            if current is None:
                return {p: defined(p) for p in paths}
            current.add(parts[0])
    return names


def main():
    libraries = sys.argv[1:]
    owners = collections.defaultdict(list)
    symbols = defined_in_each(libraries)
    for library in libraries:
        for name in symbols[library]:
            owners[name].append(os.path.basename(library))
    twins = sorted((n, l) for n, l in owners.items() if len(l) > 1)
    demangled = {}
    if twins:
        out = subprocess.run(['c++filt'], input='\n'.join(n for n, _ in twins), capture_output=True,
                             text=True).stdout.splitlines()
        demangled = dict(zip((n for n, _ in twins), out))
    for name, libs in twins:
        print(f"{demangled.get(name, name)}: defined in {', '.join(sorted(libs))}")
    print(f"{len(libraries)} libraries, {len(twins)} symbols defined more than once")
    return 1 if twins else 0


if __name__ == '__main__':
    sys.exit(main())
