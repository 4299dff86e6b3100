#!/usr/bin/env python3
"""Checks the includes of every source file against the layers of the libraries.

Usage: check-layers.py --root <checkout> --first-ui <folder> -- <layer> [<layer>...]

Each layer is a space-separated list of top-level folders, given bottom to top as
in the root CMakeLists.txt. A file may include project headers only from folders of
its own layer or of layers below it; a file in a layer below the first user-interface
layer, or in a `core` (or `*-core`) sub-folder, may include no Qt header. Folders outside the
layers (bench/, fuzz/, cmake/) are programs on top and are not checked.
Prints every offending include with its file and line and exits 1 when there is one.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r'^(Q[A-Za-z0-9]*|Qt[A-Za-z0-9]*/.*|qglobal\.h|qobject\.h)$')
SOURCES = ('.h', '.hpp', '.cpp', '.cc', '.inl')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--root', required=True)
    parser.add_argument('--first-ui', required=True)
    parser.add_argument('layers', nargs='+')
    args = parser.parse_args()

    rank = {}
    for index, layer in enumerate(args.layers):
        for folder in layer.split():
            rank[folder] = index
    if args.first_ui not in rank:
        sys.exit('check-layers: the first user-interface layer "%s" is not among the layers' % args.first_ui)
    first_ui = rank[args.first_ui]

    problems = []
    checked = 0
    for folder in sorted(rank):
        top = os.path.join(args.root, folder)
        for dirpath, dirnames, filenames in os.walk(top):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith('.'))
            for name in sorted(filenames):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(dirpath, name)
                relative = os.path.relpath(path, args.root)
                core = rank[folder] < first_ui or any(part == 'core' or part.endswith('-core') for part in relative.split('/')[:-1])
                checked += 1
                with open(path, encoding='utf-8', errors='replace') as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(2)
                        if core and QT_HEADER.match(target):
                            problems.append('%s:%d: Qt header <%s> in core code' % (relative, number, target))
                            continue
                        if m.group(1) != '"' or '/' not in target:
                            continue
                        other = target.split('/', 1)[0]
                        if other in rank and rank[other] > rank[folder]:
                            problems.append('%s:%d: "%s" is in layer "%s", above "%s"'
                                            % (relative, number, target, args.layers[rank[other]],
                                               args.layers[rank[folder]]))
    for p in problems:
        print(p)
    if checked == 0:
        sys.exit('check-layers: no source files found under %s' % args.root)
    print('check-layers: %d files, %d problems' % (checked, len(problems)))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
