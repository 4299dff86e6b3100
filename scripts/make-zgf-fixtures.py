#!/usr/bin/env python3
"""Writes small zgf files and SD containers byte by byte from the formats' layouts,
independently of the project's code: the seed corpora of the zgf_blocks and sd_container
fuzz targets.

  scripts/make-zgf-fixtures.py [corpus folder]      (default: fuzz/corpus)

SD container: "%% TDR 2.1 Binary" line, free lines, "%%" form feed line, then records of a
32-byte header (tag, size big-endian; an extended header, byte 10 non-zero, has a 64-bit size
at 15 and is little-endian when byte 12 is non-zero) and their data.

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


def plain_record(tag, size):
    header = struct.pack('>ii', tag, size) + bytes(24)
    return header[:15] + b'NAME12345' + header[24:]


def extended_record(tag, size32, size64, little):
    order = '<' if little else '>'
    header = bytearray(32)
    header[0:8] = struct.pack(order + 'ii', tag, size32)
    header[10] = 1
    header[12] = 1 if little else 0
    header[15:23] = struct.pack(order + 'q', size64)
    return bytes(header)


def sd_fixtures():
    head = b'%% TDR 2.1 Binary\nscene\n%%\x0c\n'
    model = fixtures()['layer-with-line.zgf']
    return {
        'model.sd': head + plain_record(10640, 4) + b'head' + extended_record(1600, -1, len(model), True) + model +
        plain_record(999999999, 0),
        'model-big-endian.sd': head + plain_record(10640, 0) + plain_record(1600, len(model)) + model +
        plain_record(10572, 0),
        'no-closing-record.sd': head + plain_record(10640, 0),
        'version-3.sd': b'%% TDR 3.0 Binary\n%%\x0c\n' + plain_record(999999999, 0),
        'ascii.sd': b'%% TDR 2.1 Ascii\n%%\x0c\n',
    }


def write(folder, files):
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)


def main():
    corpus = sys.argv[1] if len(sys.argv) > 1 else os.path.join('fuzz', 'corpus')
    write(os.path.join(corpus, 'zgf_blocks'), fixtures())
    write(os.path.join(corpus, 'sd_container'), sd_fixtures())


if __name__ == '__main__':
    main()
