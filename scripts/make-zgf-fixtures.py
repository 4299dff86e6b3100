#!/usr/bin/env python3
"""Writes small zgf files byte by byte from the format's layout, independently of the
project's writer: the seed corpus of the zgf_blocks fuzz target.

  scripts/make-zgf-fixtures.py [folder]      (default: fuzz/corpus/zgf_blocks)

Layout: signature 0x81 "ZGF" CR LF 0x1A LF; then blocks: uint32 tag (first character in the
most significant byte, so the characters appear reversed), uint16 flags and uint32 size
unless the tag is fixed-size ('Colr', 'Data', 'Fill', 'Font', 'Idnr', 'Scmn', 'Size',
'Styl'), then the payload; flag bit 0 marks a payload made of blocks. Little-endian.
"""
import os
import struct
import sys

SIGNATURE = b'\x81ZGF\r\n\x1a\n'


def tag(t):
    return struct.pack('<I', int.from_bytes(t.encode('latin1'), 'big')) if isinstance(t, str) else struct.pack('<I', t)


def block(t, flags, payload):
    return tag(t) + struct.pack('<HI', flags, len(payload)) + payload


def fixtures():
    line = block('line', 1, block('vert', 0, struct.pack('<4d', 0, 0, 10, 5)) + tag('Size') + struct.pack('<f', 0.5))
    layer = block('grup', 1, tag('Idnr') + struct.pack('<I', 7) + block('name', 0, b'CONTOURS') +
                  block('lcol', 0, struct.pack('<I', 0xFF7F7F7F)) + line)
    nested = b''
    for _ in range(40):
        nested = block('grup', 1, nested)
    return {
        'signature-only.zgf': SIGNATURE,
        'layer-with-line.zgf': SIGNATURE + layer,
        'fixed-size-tags.zgf': SIGNATURE + tag('Colr') + b'\1\2\3\4' + tag('Font') + b'abcdef' +
        block('grup', 1, tag('Data') + b'xyz') + block(1400, 0, struct.pack('<d', 2.5)),
        'truncated-block.zgf': SIGNATURE + block('name', 0, b'abcdef')[:-2],
        'nested-groups.zgf': SIGNATURE + nested,
    }


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join('fuzz', 'corpus', 'zgf_blocks')
    os.makedirs(folder, exist_ok=True)
    for name, data in fixtures().items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
