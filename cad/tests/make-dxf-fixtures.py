#!/usr/bin/env python3
"""Writes the DXF fixtures of the drawing import tests with ezdxf (python3-ezdxf).

Usage: make-dxf-fixtures.py [<output folder>]   (default: tests/data/dxf of the checkout)
The files are small and committed; run this again only to change them.
"""
import math
import os
import sys

import ezdxf
from ezdxf.enums import TextEntityAlignment

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'data', 'dxf')


def save(doc, name, **kw):
    doc.saveas(os.path.join(OUT, name), **kw)


def entities():
    doc = ezdxf.new('R2018', setup=False)
    doc.header['$INSUNITS'] = 6
    doc.header['$INSBASE'] = (0, 0, 0)
    layers = doc.layers
    layers.add('Lines', color=1)
    layers.add('Curves', color=3)
    layers.add('Areas', color=1)
    off = layers.add('Off', color=5)
    off.off()
    tc = layers.add('TrueColour', color=2)
    tc.rgb = (10, 20, 30)
    layers.add('Texts', color=7)
    layers.add('Blocks', color=4)
    layers.add('Meshes', color=6)
    layers.add('%%c10', color=8)
    msp = doc.modelspace()

    # Lines and polylines
    msp.add_line((1, 2, 3), (4, 5, 6), dxfattribs={'layer': 'Lines', 'color': 256})
    msp.add_line((0, 0), (1, 0), dxfattribs={'layer': 'Lines', 'color': 5, 'thickness': 100})
    msp.add_lwpolyline([(0, 0, 0, 0, 0), (10, 0, 0, 0, 1), (10, 10, 0, 0, 0)], format='xyseb',
                       dxfattribs={'layer': 'Lines', 'true_color': 0xFF8000})
    msp.add_lwpolyline([(0, 0), (4, 0), (4, 4), (0, 4)], close=True,
                       dxfattribs={'layer': 'Lines', 'const_width': 0.3, 'elevation': 2.5})
    msp.add_lwpolyline([(0, 0, 0, 0, 0), (2, 0, 0, 0, 0), (2, 2, 0, 0, 1)], format='xyseb', close=True,
                       dxfattribs={'layer': 'Lines'})
    msp.add_lwpolyline([(1, 1), (3, 1)], dxfattribs={'layer': 'Lines', 'extrusion': (0, 0, -1)})
    p2 = msp.add_polyline2d([(0, 0), (10, 0), (10, 10), (20, 10)], dxfattribs={'layer': 'Lines'})
    p2.vertices[1].dxf.bulge = 1.0
    p2.vertices[2].dxf.bulge = -0.5
    msp.add_polyline3d([(0, 0, 0), (1, 0, 1), (1, 1, 2)], close=True,
                       dxfattribs={'layer': 'Lines', 'lineweight': 50})

    # Curves
    msp.add_circle((5, 5), 2, dxfattribs={'layer': 'Curves'})
    msp.add_arc((0, 0), 3, 0, 90, dxfattribs={'layer': 'Curves'})
    msp.add_arc((0, 0), 3, 0, 90, dxfattribs={'layer': 'Curves', 'extrusion': (0, 0, -1)})
    msp.add_ellipse((1, 1), major_axis=(4, 0), ratio=0.5, start_param=0, end_param=math.pi,
                    dxfattribs={'layer': 'Curves'})
    msp.add_open_spline([(0, 0), (1, 2), (3, 2), (4, 0)], degree=3, dxfattribs={'layer': 'Curves'})
    msp.add_rational_spline([(0, 0), (1, 2), (3, 2), (4, 0)], weights=[1, 2, 2, 1], degree=3,
                            dxfattribs={'layer': 'Curves'})
    msp.add_point((7, 8, 9), dxfattribs={'layer': 'Curves', 'color': 0})

    # Areas
    h = msp.add_hatch(color=256, dxfattribs={'layer': 'Areas'})
    h.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)
    hp = msp.add_hatch(color=3, dxfattribs={'layer': 'Areas'})
    hp.set_pattern_fill('ANSI31', scale=1)
    ep = hp.paths.add_edge_path()
    ep.add_line((0, 0), (10, 0))
    ep.add_arc((10, 5), 5, -90, 90)
    ep.add_line((10, 10), (0, 10))
    ep.add_line((0, 10), (0, 0))
    hb = msp.add_hatch(color=4, dxfattribs={'layer': 'Areas'})
    hb.paths.add_polyline_path([(0, 0, 0), (10, 0, 1), (10, 10, 0)], is_closed=True)
    msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)], dxfattribs={'layer': 'Areas'})
    msp.add_solid([(0, 0), (1, 0), (1, 1)], dxfattribs={'layer': 'Areas', 'color': 2})
    mp = msp.add_mpolygon(color=256, fill_color=1, dxfattribs={'layer': 'Areas'})
    mp.paths.add_polyline_path([(20, 0), (30, 0), (30, 10)], is_closed=True)
    # associative hatch whose boundary follows it
    boundary = msp.add_lwpolyline([(40, 0), (50, 0), (50, 10)], close=True, dxfattribs={'layer': 'Areas'})
    assoc = msp.add_hatch(color=1, dxfattribs={'layer': 'Areas'})
    path = assoc.paths.add_polyline_path([(40, 0), (50, 0), (50, 10)], is_closed=True)
    assoc.associate(path, [boundary])
    # move the hatch before its boundary in model space
    msp.delete_entity(boundary)
    boundary2 = msp.add_lwpolyline([(40, 0), (50, 0), (50, 10)], close=True, dxfattribs={'layer': 'Areas'})
    assoc.associate(path, [boundary2])

    # Texts
    msp.add_text('Depth %%d', height=2.5, rotation=30,
                 dxfattribs={'layer': 'Texts', 'color': 1}).set_placement((1, 2))
    msp.add_mtext('First\\PSecond {\\H2;big}', dxfattribs={'layer': 'Texts', 'char_height': 1.0,
                                                             'insert': (10, 20), 'attachment_point': 1})
    msp.add_text('ø 10 Grüße', height=1, dxfattribs={'layer': 'Texts'}).set_placement((0, 0))

    # Blocks: a circle, and a block inserting it, scaled and rotated
    inner = doc.blocks.new('INNER', base_point=(0, 0))
    inner.add_circle((1, 0), 1)
    outer = doc.blocks.new('OUTER', base_point=(0, 0))
    outer.add_blockref('INNER', (10, 0), dxfattribs={'xscale': 2, 'yscale': 2})
    outer.add_attdef('TAG', (0, 0))
    msp.add_blockref('INNER', (100, 100), dxfattribs={'layer': 'Blocks', 'xscale': 2, 'yscale': 2})
    msp.add_blockref('OUTER', (0, 0), dxfattribs={'layer': 'Blocks', 'rotation': 90})

    # Meshes
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (1, 1, 1)], dxfattribs={'layer': 'Meshes'})
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)], dxfattribs={'layer': 'Meshes'})
    mesh = msp.add_mesh(dxfattribs={'layer': 'Meshes'})
    with mesh.edit_data() as data:
        data.vertices = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (2, 0, 0)]
        data.faces = [(0, 1, 2, 3), (1, 4, 2)]

    # Dimensions
    dim = msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0), dxfattribs={'layer': 'Lines'})
    dim.render()
    dim2 = msp.add_aligned_dim(p1=(0, 0), p2=(10, 10), distance=2, dxfattribs={'layer': 'Lines'})
    dim2.render()

    msp.add_line((0, 0), (1, 1), dxfattribs={'layer': '%%c10'})
    msp.add_line((0, 0), (1, 1), dxfattribs={'layer': 'Off'})
    msp.add_line((0, 0), (1, 1), dxfattribs={'layer': 'TrueColour'})
    doc.layout('Layout1').add_line((0, 0), (5, 5), dxfattribs={'layer': 'Lines'})
    save(doc, 'entities.dxf')
    save(doc, 'entities-binary.dxf', fmt='bin')


def units():
    for code, name in ((6, 'm'), (4, 'mm'), (5, 'cm'), (1, 'inch'), (2, 'feet'), (0, 'unset')):
        doc = ezdxf.new('R2010', setup=False)
        doc.header['$INSUNITS'] = code
        doc.header['$INSBASE'] = (100, 200, 0)
        doc.layers.add('Outline', color=1)
        doc.modelspace().add_line((1100, 1200), (2100, 3200), dxfattribs={'layer': 'Outline'})
        doc.modelspace().add_circle((100, 200), 2, dxfattribs={'layer': 'Outline'})
        save(doc, 'units-%s.dxf' % name)


def versions():
    for version in ('R12', 'R2000', 'R2004', 'R2007', 'R2010', 'R2013', 'R2018'):
        doc = ezdxf.new(version, setup=False)
        doc.layers.add('Grün', color=2)
        msp = doc.modelspace()
        msp.add_line((0, 0), (3, 4), dxfattribs={'layer': 'Grün'})
        if version == 'R12':
            msp.add_polyline2d([(0, 0), (1, 0), (1, 1)], close=True, dxfattribs={'layer': 'Grün'})
        else:
            msp.add_lwpolyline([(0, 0), (1, 0), (1, 1)], close=True, dxfattribs={'layer': 'Grün'})
        msp.add_text('Maß', dxfattribs={'layer': 'Grün'})
        save(doc, 'version-%s.dxf' % version.lower())
        if version == 'R12':
            save(doc, 'version-r12-binary.dxf', fmt='bin')


def code_page():
    # A release 2000 drawing in code page 1251 (Cyrillic).
    doc = ezdxf.new('R2000', setup=False)
    doc.encoding = 'cp1251'
    doc.layers.add('Слой', color=3)
    doc.modelspace().add_text('Глубина', dxfattribs={'layer': 'Слой'})
    save(doc, 'codepage-1251.dxf', encoding='cp1251')


def empty():
    save(ezdxf.new('R2018', setup=False), 'empty.dxf')
    with open(os.path.join(OUT, 'not-dxf.dxf'), 'w') as f:
        f.write('This is not a drawing.\n')
    with open(os.path.join(OUT, 'drawing.dwg'), 'wb') as f:
        f.write(b'AC1032\x00\x00\x00\x00\x00\x00')


if __name__ == '__main__':
    os.makedirs(OUT, exist_ok=True)
    entities()
    units()
    versions()
    code_page()
    empty()
