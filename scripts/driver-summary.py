#!/usr/bin/env python3
"""Writes the driver catalogue's HTML summary from the catalogue itself.

Usage: driver-summary.py <catalogue folder> <TypeCodes.cpp> [--check]

The summary lists every driver of drivers.io.json under its system type, with its
connection and defaults, and the generic definitions of Drivers/Definitions/Input
with the types they serve. With --check the committed drivers.html must equal what
would be written (exit 1 otherwise), so that the summary never lags the catalogue.
"""
import configparser
import glob
import html
import json
import os
import re
import sys


def type_names(type_codes_cpp):
    text = open(type_codes_cpp, encoding='utf-8').read()
    block = re.search(r'GetSystemTypeName.*?names\[\]\s*=\s*\{(.*?)\};', text, re.S).group(1)
    return re.findall(r'"([^"]*)"', block)


def render(folder, names):
    drivers = json.load(open(os.path.join(folder, 'drivers.io.json'), encoding='utf-8'))['drivers']
    by_type = {}
    for d in drivers:
        by_type.setdefault(d['id'] // 10000, []).append(d)
    out = ['<!DOCTYPE html>', '<html lang="en">', '<head>', '<meta charset="utf-8">',
           '<title>Drivers and Interfacing</title>',
           '<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse;margin-bottom:1.5em}'
           'td,th{border:1px solid #999;padding:3px 8px;text-align:left}th{background:#eee}</style>',
           '</head>', '<body>', '<h1>Drivers and Interfacing</h1>',
           f'<p>The driver catalogue offers {len(drivers)} drivers. A system type lists the drivers '
           'whose number divided by 10000 is its type code. Serial drivers start at the baud rate given, '
           'with 8 data bits, no parity and 1 stop bit.</p>']
    for code in sorted(by_type):
        name = names[code] if 0 <= code < len(names) else 'Undefined'
        out.append(f'<h2 id="type{code}">{html.escape(name)} (type {code})</h2>')
        out.append('<table><tr><th>Driver</th><th>Description</th><th>Program</th><th>Connection</th>'
                   '<th>Baud rate</th></tr>')
        for d in sorted(by_type[code], key=lambda d: d['id']):
            out.append('<tr>' + ''.join(f'<td>{html.escape(str(v))}</td>' for v in (
                d['id'], d['description'], d['executable'], d['driver_type'], d.get('baud_rate', ''))) + '</tr>')
        out.append('</table>')
    out.append('<h2 id="generic">Generic definitions</h2>')
    out.append('<p>A generic definition describes a text string read by a generic input driver; the '
               'wizard offers it as "Generic - &lt;description&gt;" under each of its types.</p>')
    out.append('<table><tr><th>File</th><th>Description</th><th>Types</th><th>Program</th></tr>')
    for path in sorted(glob.glob(os.path.join(folder, 'Drivers', 'Definitions', 'Input', '*.ini'))):
        ini = configparser.ConfigParser(interpolation=None, strict=False)
        ini.read(path, encoding='utf-8')
        general = ini['General'] if ini.has_section('General') else {}
        codes = [int(c) for c in general.get('Type', '').split(',') if c.strip().isdigit()]
        types = ', '.join(names[c] if 0 <= c < len(names) else str(c) for c in codes)
        out.append('<tr>' + ''.join(f'<td>{html.escape(v)}</td>' for v in (
            os.path.basename(path), general.get('Description', ''), types, general.get('Executable', ''))) + '</tr>')
    out.append('</table>')
    out += ['</body>', '</html>', '']
    return '\n'.join(out)


def main():
    args = [a for a in sys.argv[1:] if a != '--check']
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    folder, type_codes = args
    text = render(folder, type_names(type_codes))
    target = os.path.join(folder, 'drivers.html')
    if '--check' in sys.argv:
        current = open(target, encoding='utf-8').read() if os.path.exists(target) else ''
        if current != text:
            print(f'{target} is not the summary of its catalogue: run scripts/driver-summary.py '
                  f'{folder} {type_codes}')
            return 1
        print(f'{target} matches its catalogue')
        return 0
    with open(target, 'w', encoding='utf-8') as f:
        f.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main())
