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


def reader_fixtures():
    """Every primitive and geometry kind, for the reader (zgf_reader corpus)."""
    def fixed(t, payload):
        return tag(t) + payload

    glin = block('glin', 0, struct.pack('<4d', 0, 0, 10, 5)) + block('glat', 0, tag('abcd')) + \
        block('glvi', 0, struct.pack('<2i', 1, 2))
    gl3d = block('gl3d', 0, struct.pack('<6d', 0, 0, 1, 1, 1, 2))
    arc2 = block('garc', 0, struct.pack('<5dB', 0, 1.5, 10, 20, 2, 1))
    arc3 = block('garc', 0, struct.pack('<5dB2d', 0, 1.5, 10, 20, 2, 0, 1, 3))
    gela = block('gela', 0, struct.pack('<7dB', 0, 2, 1, 1, 3, 1, 0.5, 0))
    gnur = block('gnur', 0, struct.pack('<I', 4) + struct.pack('<12d', *range(12)) + struct.pack('<I', 8) +
                 struct.pack('<8d', 0, 0, 0, 0, 1, 1, 1, 1))
    line = block('line', 1, fixed('Colr', struct.pack('<I', 0xFF0000FF)) + fixed('Size', struct.pack('<f', 500)) +
                 block('cplx', 0, struct.pack('<i', 3)) + glin + gl3d + arc2 + arc3 + gela + gnur)
    area = block('area', 1, block('fcol', 0, struct.pack('<I', 0xFF7F7F7F)) + block('edge', 0, b'\0') + glin +
                 block('edge', 0, b'\1') + arc2)
    icon = block('icon', 1, block('pos3', 0, struct.pack('<3d', 1, 2, 3)) + block('rad1', 0, struct.pack('<d', 4)))
    cloud = block('pcld', 3, block('data', 0, struct.pack('<6d', 1, 2, 3, 4, 5, 6)) +
                  block('decm', 0, struct.pack('<i', 2)))
    label = block('labl', 1, fixed('Font', struct.pack('<fBB', 12, 1, 2)) + block('flag', 1, b'') +
                  block('angl', 0, struct.pack('<f', 0.5)) + block('pofs', 0, struct.pack('<2d', 1, 1)) +
                  block('algn', 0, b'\5') + block('pos3', 0, struct.pack('<3d', 7, 8, 9)) + block('text', 0, b'-12.3'))
    mesh = block('tmsh', 1, block('vtcs', 0, struct.pack('<9d', 0, 0, 1, 1, 0, 2, 0, 1, 3)) +
                 block('trgs', 0, struct.pack('<3I', 0, 1, 2)))
    custom = struct.pack('<I', 2) + b''.join(struct.pack('<I', len(x)) + x for x in (b'FileType', b'DTM', b'a', b'1'))
    layer = block('grup', 1, block('lyid', 0, struct.pack('<i', 1)) + block('layr', 0, b'LAYER') +
                  block('ipre', 0, struct.pack('<i', 9)) + block('clsc', 0, b'0 0 0 1') + block(1401, 0, b'\1\0\0\0') +
                  line + area + icon + cloud + label + mesh)
    ids = block('grup', 1, b''.join(block('grup', 1, fixed('Idnr', struct.pack('<I', i))) for i in (5, 5, 0)))
    return {
        'every-kind.zgf': SIGNATURE + block('grup', 1, block('cstm', 0, custom) + layer + block('line', 1, b'')),
        'ids-5-5-0.zgf': SIGNATURE + ids,
        'glin-40.zgf': SIGNATURE + block('grup', 1, block('grup', 1, block('line', 1, block('glin', 0, bytes(40))))),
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
    write(os.path.join(corpus, 'zgf_reader'), {**fixtures(), **reader_fixtures()})


if __name__ == '__main__':
    main()
