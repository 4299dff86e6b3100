#!/usr/bin/env python3
"""Checks the includes of every source file against the layers of the libraries.

Usage: check-layers.py --root <checkout> --first-ui <folder>
                       [--order "<folder>: <sub> [<sub>...] < <sub>..."]... [--exceptions <file>]
                       -- <layer> [<layer>...]

Each layer is a space-separated list of top-level folders, given bottom to top as
in the root CMakeLists.txt. A file may include project headers only from folders of
its own layer or of layers below it; a file in a layer below the first user-interface
layer, or in a `core` (or `*-core`) sub-folder, may include no Qt header. Folders outside the
layers (bench/, fuzz/, cmake/) are programs on top and are not checked.

An --order gives the sub-folders of one top-level folder bottom to top, levels
separated by "<"; a file in one of them may include headers only from its own level
or those below. Every sub-folder with sources but `tests` must be named in the order.

Inside each top-level folder, units (a header with its source of the same name) may
not include each other in a cycle, directly or through other units. A header without a
source of its own that only one unit's source and header-less sources include is that
unit's private header and counts as part of it.

The exceptions file names includes and cycles the check tolerates for now, one a line:
    include <file> <header>
    cycle <unit> <unit>...
An exception that no longer matches anything is reported as a note, so that the
list only shrinks.

Record fields are reached through their codecs' named accessors: outside database/, where the
codecs live, a GetInt32 or SetInt32 at a literal offset is refused.
Prints every offending include and cycle and exits 1 when there is one.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
LITERAL_OFFSET = re.compile(r'\b(Get|Set)Int32\(\s*[0-9]')
QT_HEADER = re.compile(r'^(Q[A-Za-z0-9]*|Qt[A-Za-z0-9]*/.*|qglobal\.h|qobject\.h)$')
SOURCES = ('.h', '.hpp', '.cpp', '.cc', '.inl')


def parse_order(text):
    folder, sep, levels = text.partition(':')
    if not sep or not folder.strip():
        sys.exit('check-layers: an order is "<folder>: <sub> < <sub>...", not "%s"' % text)
    rank = {}
    for index, level in enumerate(levels.split('<')):
        for sub in level.split():
            rank[sub] = index
    return folder.strip(), rank


def read_exceptions(path):
    includes, cycles = {}, {}
    if not path:
        return includes, cycles
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            words = line.split('#', 1)[0].split()
            if not words:
                continue
            where = '%s:%d' % (os.path.basename(path), number)
            if words[0] == 'include' and len(words) == 3:
                includes[(words[1], words[2])] = where
            elif words[0] == 'cycle' and len(words) > 2:
                cycles[frozenset(words[1:])] = where
            else:
                sys.exit('check-layers: %s: expected "include <file> <header>" or "cycle <unit>..."' % where)
    return includes, cycles


def components(graph):
    """The strongly connected components of more than one node, each sorted."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for nxt in successors:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(graph.get(nxt, ())))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                members = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    members.append(member)
                    if member == node:
                        break
                if len(members) > 1:
                    found.append(sorted(members))
    return sorted(found)


def shortest_cycle(graph, members):
    """A shortest path from the first member back to itself inside the component."""
    inside = set(members)
    first = members[0]
    previous = {first: None}
    queue = [first]
    while queue:
        node = queue.pop(0)
        for nxt in sorted(graph.get(node, ())):
            if nxt not in inside:
                continue
            if nxt == first:
                path = [node]
                while previous[path[-1]] is not None:
                    path.append(previous[path[-1]])
                return list(reversed(path)) + [first]
            if nxt not in previous:
                previous[nxt] = node
                queue.append(nxt)
    return members


def fold_private_headers(graph, known):
    """A header without a source of its own, included only by the sources of one unit and
    by sources without a header (the parts of a unit split over several files), is that
    unit's private header: its includes count as the unit's."""
    def has(unit, ext):
        return unit + ext in known
    includers = {}
    for unit, edges in graph.items():
        for target in edges:
            includers.setdefault(target, set()).add(unit)
    owner = {}
    for unit in graph:
        if not has(unit, '.h') or has(unit, '.cpp'):
            continue
        users = includers.get(unit, set())
        owners = {u for u in users if has(u, '.h')}
        if len(owners) == 1 and next(iter(owners)) in graph[unit] and all(
                u in owners or not has(u, '.h') for u in users):
            owner[unit] = next(iter(owners))
    if not owner:
        return graph
    folded = {}
    for unit, edges in graph.items():
        source = owner.get(unit, unit)
        merged = folded.setdefault(source, {})
        for target, where in edges.items():
            target = owner.get(target, target)
            if target != source:
                merged.setdefault(target, where)
    return folded


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--root', required=True)
    parser.add_argument('--first-ui', required=True)
    parser.add_argument('--order', action='append', default=[])
    parser.add_argument('--exceptions')
    parser.add_argument('layers', nargs='+')
    args = parser.parse_args()

    rank = {}
    for index, layer in enumerate(args.layers):
        for folder in layer.split():
            rank[folder] = index
    if args.first_ui not in rank:
        sys.exit('check-layers: the first user-interface layer "%s" is not among the layers' % args.first_ui)
    first_ui = rank[args.first_ui]
    orders = dict(parse_order(text) for text in args.order)
    for folder in orders:
        if folder not in rank:
            sys.exit('check-layers: the ordered folder "%s" is not among the layers' % folder)
    allowed_includes, allowed_cycles = read_exceptions(args.exceptions)
    used = set()

    sources = []
    for folder in sorted(rank):
        top = os.path.join(args.root, folder)
        for dirpath, dirnames, filenames in os.walk(top):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith('.'))
            for name in sorted(filenames):
                if name.endswith(SOURCES):
                    sources.append(os.path.relpath(os.path.join(dirpath, name), args.root))
    known = set(sources)

    problems = []
    unsorted_subs = set()
    # Per top-level folder: unit -> {included unit: (file, line)}.
    graphs = {}
    for relative in sources:
        parts = relative.split('/')
        folder = parts[0]
        order = orders.get(folder)
        sub = parts[1] if len(parts) > 2 else None
        if order is not None and sub is not None and sub != 'tests' and sub not in order:
            unsorted_subs.add((folder, sub))
        core = rank[folder] < first_ui or any(part == 'core' or part.endswith('-core') for part in parts[:-1])
        unit = os.path.splitext(relative)[0]
        edges = graphs.setdefault(folder, {}).setdefault(unit, {})
        with open(os.path.join(args.root, relative), encoding='utf-8', errors='replace') as f:
            for number, line in enumerate(f, 1):
                if folder != 'database' and LITERAL_OFFSET.search(line):
                    problems.append('%s:%d: a record field at a literal offset; use its codec\'s accessor'
                                    % (relative, number))
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(2)
                if core and QT_HEADER.match(target):
                    problems.append('%s:%d: Qt header <%s> in core code' % (relative, number, target))
                    continue
                if m.group(1) != '"':
                    continue
                beside = os.path.normpath(os.path.join(os.path.dirname(relative), target))
                if beside in known:
                    target = beside
                elif '/' not in target:
                    continue
                other = target.split('/', 1)[0]
                if other in rank and rank[other] > rank[folder]:
                    problems.append('%s:%d: "%s" is in layer "%s", above "%s"'
                                    % (relative, number, target, args.layers[rank[other]],
                                       args.layers[rank[folder]]))
                    continue
                if other != folder:
                    continue
                target_parts = target.split('/')
                target_sub = target_parts[1] if len(target_parts) > 2 else None
                if (order is not None and sub in order and target_sub in order
                        and order[target_sub] > order[sub]):
                    if (relative, target) in allowed_includes:
                        used.add(('include', relative, target))
                    else:
                        problems.append('%s:%d: "%s" is in sub-folder "%s", above "%s" in %s'
                                        % (relative, number, target, target_sub, sub, folder))
                target_unit = os.path.splitext(target)[0]
                if target in known and target_unit != unit:
                    edges.setdefault(target_unit, (relative, number, target))

    for folder, sub in sorted(unsorted_subs):
        problems.append('%s/%s: sub-folder not named in the order of %s' % (folder, sub, folder))

    cycles = 0
    for folder in sorted(graphs):
        graph = fold_private_headers(graphs[folder], known)
        for members in components(graph):
            key = frozenset(members)
            if key in allowed_cycles:
                used.add(('cycle', key))
                continue
            cycles += 1
            path = shortest_cycle(graph, members)
            steps = ['%s:%d includes %s' % graph[a][b]
                     for a, b in zip(path, path[1:])]
            problems.append('include cycle of %d units in %s: %s; %s'
                            % (len(members), folder, ' '.join(members), ', '.join(steps)))

    for (relative, target), where in sorted(allowed_includes.items()):
        if ('include', relative, target) not in used:
            print('note: %s: the exception for %s including %s is no longer needed' % (where, relative, target))
    for key, where in sorted(allowed_cycles.items(), key=lambda item: item[1]):
        if ('cycle', key) not in used:
            print('note: %s: the exception for the cycle %s is no longer needed' % (where, ' '.join(sorted(key))))

    for p in problems:
        print(p)
    if not sources:
        sys.exit('check-layers: no source files found under %s' % args.root)
    print('check-layers: %d files, %d problems, %d include cycles' % (len(sources), len(problems), cycles))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
