#!/usr/bin/env python3
"""Refuses a function that a product header declares and no product code calls.

Usage: check-unused.py --root <checkout> [--allow <file>] [--product-only] [--list] -- <folder>...

The folders are the product's top-level folders (the layers of the root CMakeLists.txt);
files under a `tests` folder are not product code. Every header's function declarations
(members and free functions, inline or not) are collected; a name is used when it occurs
in product code anywhere but as the name being declared or defined: a call, an address
taken (`&Class::Slot`), a mention in a macro. Names are compared without their class, so
one used `Read` keeps every `Read`: the check misses some dead overloads but reports
nothing alive. Constructors, destructors, operators, deleted functions and names that
are only ever declared `override` (their base is Qt's or the standard library's) are
left out.

Calls from the test programs (`tests` folders, tests/, fuzz/, bench/) count: a function
only a test calls is tested code waiting for its caller. With --product-only they do not
(the census of functions no product code calls). The allow file names the functions kept without a product caller,
one a line ("name  # reason"); a name on it that is no longer unused is reported, so that
the list only shrinks. Prints every unused function with the header that declares it and
exits 1 when there is one.
"""
import argparse
import collections
import os
import re
import sys

SOURCES = ('.h', '.hpp', '.cpp', '.cc', '.inl')
HEADERS = ('.h', '.hpp', '.inl')
# Programs on top of the product whose calls count: the top-level tests, the fuzz targets, the benchmarks.
CALLERS = ('tests', 'fuzz', 'bench')
# The checks' own fixtures, which call nothing of the product.
FIXTURES = os.path.join('tests', 'data') + os.sep
TOKEN = re.compile(r'''
    (?P<space>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<string>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"|(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')
  | (?P<number>\.?[0-9](?:[0-9A-Za-z_.']|[eEpP][+-])*)
  | (?P<ident>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<punct>::|->|>>|\[\[|\]\]|.)
''', re.S | re.X)
KEYWORDS = set('''
    alignas alignof asm auto bool break case catch char char8_t char16_t char32_t class const
    consteval constexpr constinit const_cast continue co_await co_return co_yield decltype
    default delete do double dynamic_cast else enum explicit export extern false float for friend
    goto if inline int long mutable namespace new noexcept nullptr operator private protected
    public register reinterpret_cast requires return short signed sizeof static static_assert
    static_cast struct switch template this thread_local throw true try typedef typeid typename
    union unsigned using virtual void volatile wchar_t while final override
'''.split())
ACCESS = {'public', 'protected', 'private', 'signals', 'slots', 'Q_SIGNALS', 'Q_SLOTS'}


def tokens(text):
    """The identifiers and punctuation of a source, with preprocessor lines marked."""
    text = text.replace('\\\n', ' ')
    out = []
    line_start = True
    directive = False
    for m in TOKEN.finditer(text):
        kind = m.lastgroup
        value = m.group()
        if kind in ('space', 'comment'):
            if '\n' in value:
                line_start, directive = True, False
            continue
        if line_start and value == '#':
            directive = True
        line_start = False
        if kind == 'string' or kind == 'number':
            out.append(('lit', '0', directive))
        else:
            out.append(('ident' if kind == 'ident' else 'punct', value, directive))
    return out


class Declarations:
    """The functions one file declares and how often a name stands where it is declared."""

    def __init__(self):
        self.declared = []      # (name, override, deleted)
        self.occurrences = collections.Counter()  # declarator positions, to subtract


def declarator(statement, klass):
    """The function name a declaration statement declares, or None.

    The name is the first identifier followed by "(" outside template brackets, before any
    "=" (which starts an initializer) and not part of an attribute.
    """
    angle = 0
    attribute = 0
    previous = None
    for i, (kind, value, _) in enumerate(statement):
        if value == '[[':
            attribute += 1
        elif value == ']]':
            attribute -= 1
        elif attribute:
            pass
        elif value == '<':
            angle += 1
        elif value == '>':
            angle = max(0, angle - 1)
        elif value == '>>':
            angle = max(0, angle - 2)
        elif angle == 0 and value in ('=', ';', ':') and not (value == ':' and klass):
            return None, i
        elif angle == 0 and value == '(':
            if previous is None:
                return None, i
            pkind, pvalue, pindex = previous
            if pkind != 'ident' or pvalue in KEYWORDS:
                return None, i
            before = statement[pindex - 1][1] if pindex > 0 else None
            if before in ('operator', '~'):
                return None, i
            return pindex, i
        if kind == 'ident':
            previous = (kind, value, i)
        elif value not in ('::',):
            previous = (kind, value, i) if value not in ('<', '>', '>>') else None
    return None, len(statement)


def parse(toks, decls, in_header):
    """Walks the scopes of one file; declarations at namespace and class scope are collected."""
    # Scope kinds: 'ns' (namespace or file), 'class', 'body' (function body, initializer, enum).
    scopes = [('ns', None)]
    statement = []
    i = 0
    n = len(toks)
    while i < n:
        kind, value, directive = toks[i]
        if directive:
            i += 1
            continue
        scope, klass = scopes[-1]
        if scope == 'body':
            if value == '{':
                scopes.append(('body', None))
            elif value == '}':
                scopes.pop()
            i += 1
            continue
        # Access labels and macros such as Q_OBJECT or Q_DECLARE_METATYPE(X) end nothing with ";".
        if not statement:
            if kind == 'ident' and (value in ACCESS) and scope == 'class':
                j = i + 1
                while j < n and toks[j][1] != ':' and toks[j][0] == 'ident':
                    j += 1
                if j < n and toks[j][1] == ':':
                    i = j + 1
                    continue
            if kind == 'ident' and re.fullmatch(r'[A-Z][A-Z0-9_]+', value):
                if i + 1 < n and toks[i + 1][1] == '(':
                    depth, j = 0, i + 1
                    while j < n:
                        if toks[j][1] == '(':
                            depth += 1
                        elif toks[j][1] == ')':
                            depth -= 1
                            if depth == 0:
                                break
                        j += 1
                    i = j + 1
                else:
                    i += 1
                continue
        if value == ';':
            finish(statement, decls, klass, in_header, scope)
            statement = []
        elif value == '{':
            words = [v for k, v, _ in statement if k == 'ident']
            name_index, _ = declarator(statement, klass) if statement else (None, 0)
            head = words[:1]
            if 'namespace' in words[:2] or (words[:1] == ['extern'] and len(words) == 1):
                scopes.append(('ns', None))
            elif name_index is None and any(w in ('class', 'struct', 'union') for w in words) \
                    and '=' not in [v for _, v, _ in statement] and '(' not in [v for _, v, _ in statement]:
                # "class EXPORT X : public Base": the class name is the first identifier after the key.
                key = next(j for j, (k, v, _) in enumerate(statement) if v in ('class', 'struct', 'union'))
                after = [v for k, v, _ in statement[key + 1:] if k == 'ident' and v not in KEYWORDS
                         and not re.fullmatch(r'[A-Z][A-Z0-9_]+', v)]
                name = after[0] if after else None
                scopes.append(('class', name))
            else:
                if name_index is not None and head != ['enum']:
                    finish(statement, decls, klass, in_header, scope)
                scopes.append(('body', None))
            statement = []
        elif value == '}':
            if len(scopes) > 1:
                scopes.pop()
            statement = []
        else:
            statement.append(toks[i])
        i += 1


def finish(statement, decls, klass, in_header, scope):
    if not statement:
        return
    words = [v for k, v, _ in statement if k == 'ident']
    if words[:1] in (['using'], ['typedef'], ['static_assert']) or 'enum' in words[:2]:
        return
    name_index, paren = declarator(statement, klass)
    if name_index is None:
        return
    name = statement[name_index][1]
    decls.occurrences[name] += 1
    if not in_header or (klass is not None and name == klass):
        return
    qualified = name_index >= 2 and statement[name_index - 1][1] == '::'
    if qualified and scope == 'ns':
        # An out-of-class definition in a header: the declaration in the class counts.
        return
    rest = [v for _, v, _ in statement[paren:]]
    override = 'override' in rest or 'final' in rest
    deleted = rest[-2:] == ['=', 'delete']
    decls.declared.append((name, override, deleted))


def product_files(root, folders, with_tests):
    for folder in folders:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            if not with_tests:
                dirnames[:] = [d for d in dirnames if d != 'tests']
            for f in sorted(filenames):
                if f.endswith(SOURCES):
                    yield os.path.join(dirpath, f)


def is_test(root, path):
    return 'tests' in os.path.relpath(path, root).split(os.sep)[:-1]


def read_allow(path):
    allow = {}
    if not path:
        return allow
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            text = line.split('#', 1)[0].strip()
            if text:
                allow[text] = number
    return allow


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--root', required=True)
    parser.add_argument('--allow')
    parser.add_argument('--product-only', action='store_true')
    parser.add_argument('--list', action='store_true', help='print only the names')
    parser.add_argument('folders', nargs='+')
    args = parser.parse_args()

    total = collections.Counter()
    occurrences = collections.Counter()
    declared = collections.defaultdict(list)   # name -> [(file, override, deleted)]
    files = 0
    folders = [f for layer in args.folders for f in layer.split()]
    paths = [(p, True) for p in product_files(args.root, folders, False)]
    if not args.product_only:
        paths += [(p, False) for p in product_files(args.root, folders, True) if is_test(args.root, p)]
        paths += [(p, False) for p in product_files(args.root, CALLERS, True)
                  if not os.path.relpath(p, args.root).startswith(FIXTURES)]
    for path, product in paths:
        files += 1
        with open(path, encoding='utf-8', errors='replace') as f:
            toks = tokens(f.read())
        total.update([value for kind, value, _ in toks if kind == 'ident'])
        decls = Declarations()
        parse(toks, decls, product and path.endswith(HEADERS))
        occurrences.update(decls.occurrences)
        rel = os.path.relpath(path, args.root)
        for name, override, deleted in decls.declared:
            declared[name].append((rel, override, deleted))

    allow = read_allow(args.allow)
    unused = []
    for name, places in sorted(declared.items()):
        if all(o for _, o, _ in places) or any(d for _, _, d in places):
            continue
        if total[name] - occurrences[name] > 0:
            continue
        unused.append((name, sorted({p for p, o, _ in places if not o})))
    problems = 0
    for name, headers in unused:
        if name in allow:
            continue
        problems += 1
        print(name if args.list else f"{headers[0]}: {name} is declared and nothing calls it")
    unused_names = {n for n, _ in unused}
    if args.allow and not args.list:
        for name, number in sorted(allow.items(), key=lambda x: x[1]):
            if name not in unused_names:
                print(f"{os.path.basename(args.allow)}:{number}: {name} is called now; remove it from the list")
                problems += 1
    if not args.list:
        print(f"check-unused: {files} files, {len(declared)} function names, {len(unused)} unused, "
              f"{len(unused) - sum(1 for n, _ in unused if n in allow)} not allowed")
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
