#!/usr/bin/env python3
"""Refuses a function that a product header declares against its folder's naming rule.

Usage: check-naming.py --root <checkout> [--snake <folder>...] [--exceptions <file>] [--census]
                       -- <folder>...

The folders are the product's top-level folders (the core layers of the root CMakeLists.txt);
files under a `tests` folder are not product code. Functions (members and free functions)
are named in PascalCase (`ReadAll`), except in the --snake folders, where they are in
snake_case (`read_all`). Only names of more than one word are judged: `Read`, `read` and
`CRS` say nothing about the rule. Constructors, destructors, operators and `override`s
(whose name is their base's) are left out. The declarations are found by the parser of
check-unused.py.

The exceptions file names the functions that keep another name, one header a line:
    <header> <name> [<name>...]   # reason
An exception that no longer matches a declaration is reported as a note, so that the list
only shrinks. With --census, prints per folder how many multi-word names follow each style.
Prints every function that breaks the rule and exits 1 when there is one.
"""
import argparse
import collections
import importlib.util
import os
import re
import sys

_spec = importlib.util.spec_from_file_location(
    'check_unused', os.path.join(os.path.dirname(os.path.abspath(__file__)), 'check-unused.py'))
unused = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(unused)

SNAKE = re.compile(r'[a-z][a-z0-9]*(?:_[a-z0-9]+)+')
PASCAL = re.compile(r'[A-Z][A-Za-z0-9]*')
CAMEL = re.compile(r'[a-z][a-z0-9]*[A-Z][A-Za-z0-9]*')
# A second word in a PascalCase name: a capital after a lower-case letter or digit, or the
# last capital of an acronym followed by a lower-case letter (`CRSName`).
PASCAL_WORDS = re.compile(r'[a-z0-9][A-Z]|[A-Z][A-Z][a-z]')


def style(name):
    """'snake', 'Pascal', 'camel', 'mixed', or None for a name of one word."""
    core = name.strip('_')
    if '_' in core:
        return 'snake' if SNAKE.fullmatch(core) else 'mixed'
    if PASCAL.fullmatch(core):
        return 'Pascal' if PASCAL_WORDS.search(core) else None
    if CAMEL.fullmatch(core):
        return 'camel'
    return None


def declarations(path):
    """The names of the functions a header declares, without overrides."""
    with open(path, encoding='utf-8', errors='replace') as f:
        toks = unused.tokens(f.read())
    decls = unused.Declarations()
    unused.parse(toks, decls, True)
    return [name for name, override, _ in decls.declared if not override]


def read_exceptions(path):
    allowed = {}   # (header, name) -> where
    if not path:
        return allowed
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            words = line.split('#', 1)[0].split()
            if not words:
                continue
            where = '%s:%d' % (os.path.basename(path), number)
            if len(words) < 2:
                sys.exit('check-naming: %s: expected "<header> <name>..."' % where)
            for name in words[1:]:
                allowed[(words[0], name)] = where
    return allowed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--root', required=True)
    parser.add_argument('--snake', action='append', default=[], help='a folder whose functions are snake_case')
    parser.add_argument('--exceptions')
    parser.add_argument('--census', action='store_true')
    parser.add_argument('folders', nargs='+')
    args = parser.parse_args()

    folders = [f for layer in args.folders for f in layer.split()]
    snake = {f for group in args.snake for f in group.split()}
    allowed = read_exceptions(args.exceptions)
    used = set()
    census = collections.defaultdict(collections.Counter)
    files = names = problems = 0
    for folder in folders:
        wanted = 'snake' if folder in snake else 'Pascal'
        for path in unused.product_files(args.root, [folder], False):
            if not path.endswith(unused.HEADERS):
                continue
            files += 1
            rel = os.path.relpath(path, args.root).replace(os.sep, '/')
            sub = rel.split('/')
            census_key = '/'.join(sub[:2]) if len(sub) > 2 else sub[0]
            for name in declarations(path):
                found = style(name)
                if found is None:
                    continue
                names += 1
                census[census_key][found] += 1
                if found == wanted:
                    continue
                if (rel, name) in allowed:
                    used.add((rel, name))
                    continue
                problems += 1
                if not args.census:
                    print(f"{rel}: {name} is {found}; functions in {folder}/ are {wanted}")
    if args.census:
        for key in sorted(census):
            print(key, ' '.join(f'{s}={n}' for s, n in sorted(census[key].items())))
        return 0
    for (header, name), where in sorted(allowed.items(), key=lambda x: int(x[1].rsplit(':', 1)[1])):
        if (header, name) not in used:
            print(f"{where}: the exception for {name} in {header} is no longer needed")
    print(f"check-naming: {files} headers, {names} multi-word names, "
          f"{len(used)} exceptions, {problems} problems")
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
