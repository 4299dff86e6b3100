#!/usr/bin/env python3
"""Drawings of every construct the DXF reader follows, made with ezdxf (python3-ezdxf) at test
time, and their comparison with ezdxf's own geometry.

Usage: dxf-conformance.py make <folder>
           writes the drawings into <folder> and prints one line per file: "<file> <size>",
           the size being the larger side of ezdxf's extent of the drawing
       dxf-conformance.py check <folder> <file>...
           for each file: compares <file>.read (the reader's primitives, see below) with
           ezdxf's geometry of <file>, <file>.back (read again after writing) with <file>.read,
           and GDAL's OGR feature count of <file>.out.dxf (the written drawing) with that of
           <file>; prints "drawing <file>", "worst <read difference> <round-trip difference>
           <tolerance>", "ogr <original> <written>" (meshes counted: the writer's polyfaces are
           features to OGR), then one "fault <text>" line per difference found
Exit 77 when ezdxf or numpy is not installed.

The reader's primitives, one per line: "<layer>\\t<kind>\\t<data>", kind one of line, area, point,
text, mesh; data: for lines "x y x y ..." (every piece of the line in order, curves densely
sampled), for areas the rings as "x y ..." joined by " | ", for points "x y", for texts
"x y\\t<text>", for meshes the vertices "x y z ..." then " | <triangle count> <surface area>".
A last line "skipped\\t<type>\\t<count>" per entity type read as nothing.
"""
import math
import os
import sys

try:
    import ezdxf
    import ezdxf.render.mleader
    from ezdxf.addons import MTextExplode
    from ezdxf.enums import TextEntityAlignment
    from ezdxf.tools import fonts
    import numpy as np
    from ezdxf import bbox
    from ezdxf.entities import Ellipse
    from ezdxf.math.transformtools import NonUniformScalingError
    from ezdxf.math import Matrix44, bulge_to_arc, ConstructionArc, OCS, Vec3
except ImportError:
    sys.exit(77)

# ezdxf flattens to this fraction of the drawing's size; the comparison allows 1e-6 of it.
REFERENCE_DEVIATION = 1e-7
TOLERANCE = 1e-6
# The distances of the texts compared with a slack (lines of multi-line texts).
SLACKED = []


# ---------------------------------------------------------------------------------------------
# The drawings

def block_of_every_curve(doc, name):
    """A block with a line, arc, circle, ellipse, spline, bulged polyline and 2-D polyline."""
    b = doc.blocks.new(name, base_point=(1, 0.5))
    b.add_line((0, 0), (2, 1))
    b.add_arc((0, 0), 1, 10, 120)
    b.add_circle((3, 1), 0.75)
    b.add_ellipse((0, 3), major_axis=(1.5, 0.5), ratio=0.4, start_param=0.3, end_param=4.0)
    b.add_open_spline([(0, 0), (1, 2), (3, 1), (4, 3), (5, 1)], degree=3)
    b.add_rational_spline([(0, 1), (1, 3), (4, 3), (5, 1)], weights=[1, 4, 0.5, 1], degree=3)
    b.add_spline([(0, 5), (2, 6.5), (5, 6.5), (7, 5)])  # fit points alone
    b.add_lwpolyline([(0, 0, 0, 0, 0.5), (2, 0, 0, 0, -1), (3, 1, 0, 0, 0), (3, 3)], format='xyseb')
    p = b.add_polyline2d([(0, 0), (1, -1), (2, 0)], close=True)
    p.vertices[0].dxf.bulge = 0.3
    # A hatch of a bulged ring with a circular island.
    h = b.add_hatch(color=3)
    h.paths.add_polyline_path([(5, 0, 0.4), (8, 0, 0), (8, 3, 0), (5, 3, 0)], is_closed=True)
    h.paths.add_edge_path(flags=0).add_arc((6.5, 1.5), 0.8, 0, 360)
    return b


def blocks_drawing(version):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    block_of_every_curve(doc, 'CURVES')
    placements = {
        'plain': dict(),
        'rotated': dict(rotation=90),
        'mirrored': dict(xscale=-1),
        'uneven': dict(xscale=1.0, yscale=0.5),
        'uneven-rotated': dict(xscale=2.0, yscale=0.75, rotation=35),
        'mirrored-uneven': dict(xscale=-1.5, yscale=0.5, rotation=-20),
    }
    for i, (layer, attribs) in enumerate(placements.items()):
        doc.layers.add(layer)
        attribs = dict(attribs, layer=layer)
        msp.add_blockref('CURVES', (10 + 12 * i, 5), dxfattribs=attribs)
    # Nested: a block holding the curves turned and unevenly scaled, itself inserted turned,
    # mirrored and unevenly scaled.
    outer = doc.blocks.new('NESTED', base_point=(0, 0))
    outer.add_blockref('CURVES', (2, 1), dxfattribs={'rotation': 30, 'xscale': 1.5, 'yscale': 1.5})
    outer.add_circle((0, 0), 0.5)
    doc.layers.add('nested')
    msp.add_blockref('NESTED', (20, 30), dxfattribs={'layer': 'nested', 'rotation': 45, 'xscale': 1, 'yscale': 1})
    doc.layers.add('nested-uneven')
    msp.add_blockref('NESTED', (50, 30), dxfattribs={'layer': 'nested-uneven', 'xscale': -1, 'yscale': 1})
    # A spline by fit points (its curve follows from them where they are).
    doc.layers.add('fit-points')
    msp.add_spline([(0, 60), (4, 66), (10, 66), (14, 60)], dxfattribs={'layer': 'fit-points'})
    # A tilted drawing plane for the curves of their own.
    doc.layers.add('tilted')
    n = (0.02, 0.32, 0.95)
    msp.add_arc((5, 40), 2, 20, 250, dxfattribs={'layer': 'tilted', 'extrusion': n})
    msp.add_circle((8, 44), 1.5, dxfattribs={'layer': 'tilted', 'extrusion': n})
    msp.add_lwpolyline([(0, 40, 0, 0, 0.7), (4, 41, 0, 0, -0.4), (6, 45)], format='xyseb',
                       dxfattribs={'layer': 'tilted', 'extrusion': n, 'elevation': 1.5})
    msp.add_blockref('CURVES', (30, 45), dxfattribs={'layer': 'tilted', 'extrusion': n, 'rotation': 15})
    # A reference seen from below (extrusion -z) mirrors.
    msp.add_blockref('CURVES', (60, 45), dxfattribs={'layer': 'tilted', 'extrusion': (0, 0, -1)})
    return doc


def r12_drawing():
    """What release R12 holds: lines, arcs, circles, bulged polylines, blocks, texts, points."""
    doc = ezdxf.new('R12')
    msp = doc.modelspace()
    b = doc.blocks.new('R12BLOCK', base_point=(0, 0))
    b.add_line((0, 0), (2, 1))
    b.add_arc((0, 0), 1, 10, 120)
    b.add_circle((3, 1), 0.75)
    p = b.add_polyline2d([(0, 0), (1, -1), (2, 0)], close=True)
    p.vertices[0].dxf.bulge = 0.3
    for i, attribs in enumerate([dict(), dict(rotation=60), dict(xscale=-1, yscale=0.5)]):
        msp.add_blockref('R12BLOCK', (10 * i, 0), dxfattribs=dict(attribs, layer='r12-%d' % i))
    msp.add_point((3, 7), dxfattribs={'layer': 'r12-points'})
    msp.add_text('R12 text', height=0.5, dxfattribs={'layer': 'r12-points', 'insert': (4, 8)})
    return doc


def hatches_drawing():
    doc = ezdxf.new('R2018')
    msp = doc.modelspace()
    # Not associative, an outer ring with two islands, one island holding another.
    h = msp.add_hatch(color=3, dxfattribs={'layer': 'hatch-islands'})
    h.paths.add_polyline_path([(0, 0), (20, 0), (20, 20), (0, 20)], is_closed=True, flags=1)
    h.paths.add_polyline_path([(2, 2), (8, 2), (8, 8), (2, 8)], is_closed=True, flags=0)
    h.paths.add_polyline_path([(3, 3), (5, 3), (5, 5)], is_closed=True, flags=0)
    h.paths.add_polyline_path([(12, 12, 0.4), (18, 12, 0), (18, 18, 0)], is_closed=True, flags=0)
    # Edge paths: lines, a clockwise arc, an ellipse and a spline.
    e = msp.add_hatch(color=5, dxfattribs={'layer': 'hatch-edges'})
    path = e.paths.add_edge_path()
    path.add_line((30, 0), (40, 0))
    path.add_arc((40, 5), 5, -90, 90)
    path.add_line((40, 10), (35, 10))
    path.add_ellipse((32.5, 10), major_axis=(2.5, 0), ratio=0.5, start_angle=0, end_angle=180)
    path.add_line((30, 10), (30, 0))
    island = e.paths.add_edge_path(flags=0)
    island.add_arc((35, 5), 1.5, 0, 360)
    s = msp.add_hatch(color=2, dxfattribs={'layer': 'hatch-edges'})
    sp = s.paths.add_edge_path()
    sp.add_spline(control_points=[(50, 0), (53, 6), (57, -2), (60, 4)], knot_values=[0, 0, 0, 0, 1, 1, 1, 1],
                  degree=3)
    sp.add_line((60, 4), (50, 0))
    # Associative to a closed polyline with a line after it; then one right after its polyline.
    boundary = msp.add_lwpolyline([(0, 30), (10, 30), (10, 40), (0, 40)], close=True,
                                  dxfattribs={'layer': 'hatch-associative', 'color': 1})
    msp.add_line((12, 30), (14, 40), dxfattribs={'layer': 'hatch-associative'})
    a = msp.add_hatch(color=4, dxfattribs={'layer': 'hatch-associative'})
    a.paths.add_polyline_path([(0, 30), (10, 30), (10, 40), (0, 40)], is_closed=True)
    a.associate(a.paths.paths[0], [boundary])
    b2 = msp.add_lwpolyline([(20, 30), (30, 30, 0, 0, 1), (30, 40)], close=True, format='xyseb',
                            dxfattribs={'layer': 'hatch-associative'})
    a2 = msp.add_hatch(color=6, dxfattribs={'layer': 'hatch-associative'})
    a2.paths.add_polyline_path([(20, 30, 0), (30, 30, 1), (30, 40, 0)], is_closed=True)
    a2.associate(a2.paths.paths[0], [b2])
    # A hatch on a tilted plane.
    t = msp.add_hatch(color=1, dxfattribs={'layer': 'hatch-tilted', 'extrusion': (0.02, 0.32, 0.95),
                                           'elevation': (0, 0, 2)})
    t.paths.add_polyline_path([(40, 30, 0.5), (50, 30, 0), (50, 40, 0)], is_closed=True)
    return doc


def arrays_and_attributes_drawing():
    doc = ezdxf.new('R2018')
    msp = doc.modelspace()
    b = doc.blocks.new('CELL', base_point=(0, 0))
    b.add_circle((0, 0), 0.4)
    b.add_line((-0.5, 0), (0.5, 0))
    b.add_attdef('DEPTH', (0.6, 0.2), dxfattribs={'height': 0.25})
    m = msp.add_blockref('CELL', (0, 0), dxfattribs={'layer': 'minsert', 'rotation': 30})
    m.grid(size=(2, 3), spacing=(1.5, 2.0))
    r = msp.add_blockref('CELL', (20, 5), dxfattribs={'layer': 'attributes', 'xscale': 2, 'yscale': 2})
    r.add_auto_attribs({'DEPTH': '12.3'})
    return doc


def meshes_drawing():
    doc = ezdxf.new('R2018')
    msp = doc.modelspace()
    pf = msp.add_polyface(dxfattribs={'layer': 'polyface'})
    pf.append_faces([[(0, 0, 0), (4, 0, 0), (4, 3, 1), (0, 3, 1)], [(4, 0, 0), (6, 1, 2), (4, 3, 1)]])
    pf.optimize()
    pm = msp.add_polymesh(size=(3, 4), dxfattribs={'layer': 'polymesh'})
    for i in range(3):
        for j in range(4):
            pm.set_mesh_vertex((i, j), (10 + 2 * i, 2 * j, 0.3 * i * j))
    # A MESH of quadrilaterals and a triangle, and 3-D faces of three and four corners.
    mesh = msp.add_mesh(dxfattribs={'layer': 'mesh'})
    with mesh.edit_data() as data:
        data.vertices = [(20, 0, 0), (23, 0, 0), (23, 3, 1), (20, 3, 1), (26, 0, 2), (26, 3, 2), (28, 1.5, 3)]
        data.faces = [(0, 1, 2, 3), (1, 4, 5, 2), (4, 6, 5)]
    msp.add_3dface([(30, 0, 0), (33, 0, 1), (33, 3, 2), (30, 3, 1)], dxfattribs={'layer': 'faces'})
    msp.add_3dface([(34, 0, 0), (37, 0, 1), (35, 3, 2)], dxfattribs={'layer': 'faces'})
    return doc


def annotations_drawing():
    doc = ezdxf.new('R2018')
    msp = doc.modelspace()
    msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0), dxfattribs={'layer': 'dimensions'}).render()
    msp.add_aligned_dim(p1=(0, 10), p2=(8, 16), distance=2, dxfattribs={'layer': 'dimensions'}).render()
    msp.add_radius_dim(center=(20, 5), radius=3, angle=45, dxfattribs={'layer': 'dimensions'}).render()
    msp.add_diameter_dim(center=(30, 5), radius=2, angle=30, dxfattribs={'layer': 'dimensions'}).render()
    msp.add_angular_dim_cra(center=(0, 20), radius=3, start_angle=0, end_angle=60, distance=1,
                            dxfattribs={'layer': 'dimensions'}).render()
    msp.add_arc_dim_cra(center=(10, 20), radius=3, start_angle=0, end_angle=60, distance=1,
                        dxfattribs={'layer': 'dimensions'}).render()
    msp.add_ordinate_x_dim(feature_location=(20, 22), offset=(2, 3), dxfattribs={'layer': 'dimensions'}).render()
    msp.add_leader([(40, 0), (42, 3), (45, 3)], dxfattribs={'layer': 'leaders'})
    msp.add_ray((0, 30), (1, 1), dxfattribs={'layer': 'infinite'})
    msp.add_xline((0, 30), (1, 0), dxfattribs={'layer': 'infinite'})
    msp.add_xline((0, 31), (0, 1), dxfattribs={'layer': 'infinite'})
    # Kinds the model holds nothing of: named with their counts.
    msp.add_wipeout([(60, 0), (62, 0), (62, 2)], dxfattribs={'layer': 'unread'})
    msp.add_3dsolid(dxfattribs={'layer': 'unread'})
    image = doc.add_image_def(filename='survey.png', size_in_pixel=(64, 64))
    msp.add_image(image, insert=(60, 10), size_in_units=(6.4, 6.4), dxfattribs={'layer': 'unread'})
    leader = msp.add_multileader_mtext('Standard', dxfattribs={'layer': 'unread'})
    leader.set_content('Buoy', char_height=0.5)
    leader.add_leader_line(ezdxf.render.mleader.ConnectionSide.left, [ezdxf.math.Vec2(58, 18)])
    leader.build(insert=ezdxf.math.Vec2(62, 20))
    msp.add_point((50, 10), dxfattribs={'layer': 'points'})
    msp.add_text('Depth 12.3', height=0.5, rotation=20,
                 dxfattribs={'layer': 'points', 'insert': (51, 11)})
    texts_and_notes(doc, msp)
    return doc


def note_block(doc):
    """A block of justified texts, a multi-line text and an attribute justified at its middle."""
    b = doc.blocks.new('NOTE', base_point=(0, 0))
    b.add_text('Centre', height=0.4).set_placement((1, 1), align=TextEntityAlignment.MIDDLE_CENTER)
    b.add_text('Right top', height=0.4, rotation=15).set_placement((4, 2), align=TextEntityAlignment.TOP_RIGHT)
    b.add_text('Fit', height=0.4).set_placement((0, 3), (3, 3.5), align=TextEntityAlignment.FIT)
    b.add_mtext('Note line one\\PSecond\\Pthird line', dxfattribs={
        'insert': (0, 6), 'char_height': 0.3, 'attachment_point': 5, 'width': 40, 'rotation': 10})
    b.add_attdef('TAG', (2, -1), dxfattribs={'height': 0.3}).set_placement(
        (2, -1), align=TextEntityAlignment.MIDDLE)
    return b


def texts_and_notes(doc, msp):
    """Texts of every justification, multi-line texts of every attachment point (one of them with a
    wider line spacing), and the note block turned and scaled, nested too."""
    doc.layers.add('texts')
    for i, align in enumerate(TextEntityAlignment):
        t = msp.add_text(align.name, height=0.5, rotation=10 * i, dxfattribs={'layer': 'texts'})
        if align in (TextEntityAlignment.ALIGNED, TextEntityAlignment.FIT):
            t.set_placement((i * 4, 40), (i * 4 + 3, 41), align=align)
        else:
            t.set_placement((i * 4, 40), align=align)
    doc.layers.add('mtexts')
    for a in range(1, 10):
        msp.add_mtext('Line one of %d\\Ptwo\\Pand line three' % a, dxfattribs={
            'layer': 'mtexts', 'insert': (10 * a, 50), 'char_height': 0.5, 'attachment_point': a, 'width': 30,
            'rotation': 25 if a % 2 else 0, 'line_spacing_factor': 1.5 if a == 5 else 1.0})
    note_block(doc)
    doc.layers.add('notes')
    r = msp.add_blockref('NOTE', (10, 60), dxfattribs={'layer': 'notes', 'rotation': 30, 'xscale': 2, 'yscale': 2})
    r.add_auto_attribs({'TAG': 'Valve 7'})
    outer = doc.blocks.new('NOTES', base_point=(0, 0))
    outer.add_blockref('NOTE', (3, 1), dxfattribs={'rotation': -40, 'xscale': 1.5, 'yscale': 1.5})
    msp.add_blockref('NOTES', (40, 60), dxfattribs={'layer': 'notes', 'rotation': 100})


def drawings():
    yield 'blocks-2018.dxf', blocks_drawing('R2018'), {}
    yield 'blocks-2018-binary.dxf', blocks_drawing('R2018'), {'fmt': 'bin'}
    yield 'blocks-r12.dxf', r12_drawing(), {}
    yield 'blocks-r12-binary.dxf', r12_drawing(), {'fmt': 'bin'}
    yield 'hatches.dxf', hatches_drawing(), {}
    yield 'arrays-attributes.dxf', arrays_and_attributes_drawing(), {}
    yield 'meshes.dxf', meshes_drawing(), {}
    yield 'annotations.dxf', annotations_drawing(), {}


# ---------------------------------------------------------------------------------------------
# ezdxf's geometry of a drawing: one item per primitive the reader is to give, on the layer of
# the model-space entity it comes from.

class Item:
    def __init__(self, layer, kind, parts, text=None, triangles=0, surface=0.0):
        self.layer, self.kind, self.parts, self.text = layer, kind, parts, text
        self.triangles, self.surface = triangles, surface


def xy(points):
    return np.array([[p[0], p[1]] for p in points], dtype=float).reshape(-1, 2)


def curve_points(e, d):
    t = e.dxftype()
    if t == 'LINE':
        return [e.dxf.start, e.dxf.end]
    if t in ('ARC', 'CIRCLE'):
        return list(e.flattening(d))
    if t in ('ELLIPSE', 'SPLINE'):
        return list(e.construction_tool().flattening(d))
    raise TypeError(t)


def transformed(e, m):
    """The entity moved by m: the copies ezdxf makes, arcs and bulged polylines of a non-uniform
    scale as ellipses (a list of entities for a polyline)."""
    c = e.copy()
    if m is None:
        return [c]
    try:
        return [c.transform(m)]
    except NonUniformScalingError:
        if e.dxftype() in ('ARC', 'CIRCLE'):
            return [Ellipse.from_arc(e).transform(m)]
        out = []
        for part in e.virtual_entities():
            out.extend(transformed(part, m))
        return out


def polyline_parts(entities, d):
    parts = []
    for e in entities:
        if e.dxftype() in ('LWPOLYLINE', 'POLYLINE'):
            parts.extend(polyline_parts(list(e.virtual_entities()), d))
        else:
            parts.append(xy(curve_points(e, d)))
    return parts


def scale_of(m):
    """The largest factor by which m stretches a length."""
    return max(Vec3(m.transform_direction(v)).magnitude for v in ((1, 0, 0), (0, 1, 0), (0, 0, 1)))


def hatch_rings(h, d, three_d=False):
    ocs = h.ocs()
    z = h.dxf.elevation.z
    rings = []

    def wcs(points):
        w = [ocs.to_wcs(Vec3(p[0], p[1], z)) for p in points]
        return [tuple(p) for p in w] if three_d else xy(w)

    def join(pts, seg):
        # Each piece in the path's order: it starts at the end nearer to the points so far.
        seg = [(p[0], p[1]) for p in seg]
        if pts and seg and math.dist(pts[-1], seg[-1]) < math.dist(pts[-1], seg[0]):
            seg.reverse()
        pts.extend(seg)

    for path in h.paths:
        pts = []
        if path.type.name == 'POLYLINE_PATH' or hasattr(path, 'vertices'):
            v = list(path.vertices)
            for i, (x0, y0, b) in enumerate(v):
                x1, y1, _ = v[(i + 1) % len(v)]
                if b:
                    c, a0, a1, r = bulge_to_arc((x0, y0), (x1, y1), b)
                    arc = ConstructionArc(c, r, math.degrees(a0), math.degrees(a1))
                    seg = [(p[0], p[1]) for p in arc.flattening(d)]
                    if math.dist(seg[-1], (x0, y0)) < math.dist(seg[0], (x0, y0)):
                        seg.reverse()
                    pts.extend(seg)
                else:
                    pts.append((x0, y0))
            pts.append(v[0][:2])
        else:
            for edge in path.edges:
                name = type(edge).__name__
                if name == 'LineEdge':
                    join(pts, [edge.start, edge.end])
                elif name in ('ArcEdge', 'EllipseEdge'):
                    join(pts, list(edge.construction_tool().flattening(d)))
                elif name == 'SplineEdge':
                    join(pts, list(edge.construction_tool().flattening(d)))
        rings.append(wcs(pts))
    return rings


def mtext_items(mtext, layer):
    """The lines of a multi-line text as ezdxf lays them out (MTextExplode): each line's anchor on
    its base line by the attachment's column (its left end, centre or right end), the words'
    widths by ezdxf's font measure. ezdxf steps lines by 1.667 heights where DXF's 3-on-5
    spacing is 5/3: each item allows that much (1e-3 of the height a line) as its slack."""
    scratch = ezdxf.new('R2018')
    space = scratch.modelspace()
    copy = mtext.copy()
    space.add_entity(copy)
    with MTextExplode(space) as explode:
        explode.explode(copy)
    words = list(space.query('TEXT'))
    insert = Vec3(mtext.dxf.insert)
    u = Vec3(mtext.get_text_direction()).normalize()
    v = Vec3(mtext.dxf.extrusion).normalize().cross(u)
    h = mtext.dxf.char_height
    # The words by their base lines, top first (a line's words lie within half a height).
    placed = sorted(((Vec3(w.dxf.insert) - insert).dot(v), (Vec3(w.dxf.insert) - insert).dot(u), w) for w in words)
    rows = []
    for up, along, w in reversed(placed):
        if not rows or rows[-1][0][0] - up > 0.5 * h:
            rows.append([])
        rows[-1].append((up, along, w))
    ordered = [sorted(((along, w) for _, along, w in row), key=lambda a: a[0]) for row in rows]
    lines = [line for line in mtext.plain_text().split('\n') if line]
    column = (mtext.dxf.attachment_point - 1) % 3
    items = []
    if len(ordered) != len(lines):
        raise ValueError('ezdxf lays out %d lines of %r, the text has %d' % (len(ordered), mtext.text, len(lines)))
    for text, row in zip(lines, ordered):
        left = row[0][0]
        last = row[-1][1]
        right = row[-1][0] + fonts.make_font('', last.dxf.height, last.dxf.width).text_width(last.dxf.text)
        along = left if column == 0 else right if column == 2 else 0.5 * (left + right)
        up = (Vec3(row[0][1].dxf.insert) - insert).dot(v)
        item = Item(layer, 'text', [xy([insert + u * along + v * up])], text=text)
        item.slack = 1e-3 * h * len(lines)
        items.append(item)
    return items


def mesh_of(entities):
    vertices, triangles, surface = [], 0, 0.0
    for e in entities:
        t = e.dxftype()
        if t == '3DFACE':
            faces = [[e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3]]
        elif t == 'POLYLINE':
            faces = [[f.dxf.vtx0, f.dxf.vtx1, f.dxf.vtx2, f.dxf.vtx3] for f in e.virtual_entities()]
        else:
            continue
        for f in faces:
            corners = [Vec3(p) for p in f]
            if corners[3].isclose(corners[2]):
                corners = corners[:3]
            vertices.extend(corners)
            for k in range(1, len(corners) - 1):
                triangles += 1
                surface += 0.5 * (corners[k] - corners[0]).cross(corners[k + 1] - corners[0]).magnitude
    return vertices, triangles, surface


def reference(doc, size):
    d = REFERENCE_DEVIATION * size
    items, skipped = [], {}
    msp = doc.modelspace()

    def leaf(e, m, layer):
        t = e.dxftype()
        if t == 'SPLINE' and m is not None and e.control_point_count() == 0:
            # A spline of fit points alone: its curve as its block has it, moved by the placement,
            # as AutoCAD transforms a spline (its control points); ezdxf's own move interpolates
            # the moved fit points anew, another curve under an uneven scale. OGR reads no such
            # spline (GDAL 3.6 stops at it).
            curve = curve_points(e, d / scale_of(m))
            items.append(Item(layer, 'line', [xy(m.transform_vertices([Vec3(p) for p in curve]))]))
        elif t in ('LINE', 'ARC', 'CIRCLE', 'ELLIPSE', 'SPLINE'):
            for c in transformed(e, m):
                items.append(Item(layer, 'line', [xy(curve_points(c, d))]))
        elif t in ('LWPOLYLINE',) or (t == 'POLYLINE' and (e.is_2d_polyline or e.is_3d_polyline)):
            parts = polyline_parts(transformed(e, m), d)
            if t == 'POLYLINE' and e.is_3d_polyline:
                c = transformed(e, m)[0]
                pts = [v.dxf.location for v in c.vertices]
                if c.is_closed:
                    pts.append(pts[0])
                parts = [xy(pts)]
            items.append(Item(layer, 'line', [np.vstack(parts)] if parts else []))
        elif t == 'POLYLINE':
            vertices, triangles, surface = mesh_of(transformed(e, m))
            items.append(Item(layer, 'mesh', [np.array([list(v) for v in vertices])], triangles=triangles,
                              surface=surface))
        elif t == 'HATCH':
            # The rings where the hatch's block has them, then moved by the placement: ezdxf's
            # own move of a hatch turns a full circle of an edge path into none and loses the
            # elevation under a drawing plane whose normal is not a unit vector.
            if m is None:
                rings = hatch_rings(e, d)
            else:
                rings = [xy(m.transform_vertices([Vec3(p) for p in r]))
                         for r in hatch_rings(e, d / scale_of(m), three_d=True)]
            items.append(Item(layer, 'area', rings))
        elif t == 'SOLID':
            c = transformed(e, m)[0]
            ocs = c.ocs()
            pts = [ocs.to_wcs(c.dxf.get(k)) for k in ('vtx0', 'vtx1', 'vtx3', 'vtx2')]
            items.append(Item(layer, 'area', [xy(pts + pts[:1])]))
        elif t == 'POINT':
            c = transformed(e, m)[0]
            items.append(Item(layer, 'point', [xy([c.dxf.location])]))
        elif t in ('TEXT', 'ATTRIB'):
            if t == 'ATTRIB' and e.is_invisible:
                return
            c = transformed(e, m)[0]
            # Where ezdxf places the text: its alignment point unless it is left on its base line
            # (the insertion point then, and for aligned and fitted texts).
            _, at, _ = c.get_placement()
            items.append(Item(layer, 'text', [xy([c.ocs().to_wcs(at)])], text=c.dxf.text))
        elif t == 'MTEXT':
            c = transformed(e, m)[0]
            items.extend(mtext_items(c, layer))
        elif t == 'MESH':
            c = transformed(e, m)[0]
            vertices = [Vec3(v) for v in c.vertices]
            triangles, surface = 0, 0.0
            for f in c.faces:
                for k in range(1, len(f) - 1):
                    triangles += 1
                    surface += 0.5 * (vertices[f[k]] - vertices[f[0]]).cross(vertices[f[k + 1]] - vertices[f[0]]).magnitude
            items.append(Item(layer, 'mesh', [np.array([list(v) for v in vertices])], triangles=triangles,
                              surface=surface))
        elif t == 'LEADER':
            c = transformed(e, m)[0]
            items.append(Item(layer, 'line', [xy(c.vertices)]))
        elif t == '3DFACE':
            vertices, triangles, surface = mesh_of(transformed(e, m))
            items.append(Item(layer, 'face', [np.array([list(v) for v in vertices])], triangles=triangles,
                              surface=surface))
        else:
            skipped[t] = skipped.get(t, 0) + 1

    def expand(e, m, layer):
        t = e.dxftype()
        if t == 'INSERT':
            copies = list(e.multi_insert()) if e.mcount > 1 else [e]
            for ins in copies:
                mi = ins.matrix44() if m is None else ins.matrix44() * m
                for be in doc.blocks[ins.dxf.name]:
                    if be.dxftype() != 'ATTDEF':
                        expand(be, mi, layer)
            for a in e.attribs:
                leaf(a, m, layer)
        elif t in ('DIMENSION', 'ARC_DIMENSION'):
            block = e.get_geometry_block()
            for be in block:
                expand(be, m, layer)
        else:
            leaf(e, m, layer)

    for e in msp:
        before = len(items)
        expand(e, None, e.dxf.layer)
        # The faces of one model-space entity make one mesh.
        faces = [i for i in items[before:] if i.kind == 'face']
        if faces:
            rest = [i for i in items[before:] if i.kind != 'face']
            merged = Item(e.dxf.layer, 'mesh', [np.vstack([f.parts[0] for f in faces])],
                          triangles=sum(f.triangles for f in faces), surface=sum(f.surface for f in faces))
            items[before:] = rest + [merged]
    return items, skipped


def drawing_size(doc):
    box = bbox.extents(doc.modelspace(), flatten=REFERENCE_DEVIATION)
    return max(box.size.x, box.size.y)


# ---------------------------------------------------------------------------------------------
# The reader's primitives

def read_items(path):
    items, skipped = [], {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line:
                continue
            fields = line.split('\t')
            if fields[0] == 'skipped':
                skipped[fields[1]] = int(fields[2])
                continue
            layer, kind, data = fields[0], fields[1], fields[2]
            if kind == 'mesh':
                vertices, counts = data.split(' | ')
                v = np.array([float(x) for x in vertices.split()]).reshape(-1, 3)
                triangles, surface = counts.split()
                items.append(Item(layer, kind, [v], triangles=int(triangles), surface=float(surface)))
            elif kind == 'area':
                rings = [np.array([float(x) for x in r.split()]).reshape(-1, 2) for r in data.split(' | ')]
                items.append(Item(layer, kind, rings))
            else:
                text = fields[3] if kind == 'text' else None
                pts = np.array([float(x) for x in data.split()]).reshape(-1, 2)
                items.append(Item(layer, kind, [pts], text=text))
    return items, skipped


# ---------------------------------------------------------------------------------------------
# Comparison

def to_segments(parts):
    a, b = [], []
    for p in parts:
        if len(p) == 1:
            a.append(p)
            b.append(p)
        elif len(p) > 1:
            a.append(p[:-1])
            b.append(p[1:])
    if not a:
        return np.zeros((0, 2)), np.zeros((0, 2))
    return np.vstack(a), np.vstack(b)


def segment_distances(p, a, b):
    """The distance of each point of p to the nearest of the segments a[i]..b[i]."""
    ab = b - a
    ll = np.maximum((ab * ab).sum(axis=1), 1e-300)
    out = np.empty(len(p))
    for chunk in range(0, len(p), 256):
        q = p[chunk:chunk + 256]
        ap = q[:, None, :] - a[None, :, :]
        t = np.clip((ap * ab[None, :, :]).sum(axis=2) / ll[None, :], 0.0, 1.0)
        near = a[None, :, :] + t[:, :, None] * ab[None, :, :]
        out[chunk:chunk + 256] = np.sqrt(((q[:, None, :] - near) ** 2).sum(axis=2)).min(axis=1)
    return out


def pair_distances(q, a, ab, ll):
    """The distance of each point q[i] to the segment a[i]..a[i] + ab[i] (ll[i] its squared length)."""
    t = np.clip((((q - a) * ab).sum(axis=1)) / ll, 0.0, 1.0)
    near = a + t[:, None] * ab
    return np.sqrt(((q - near) ** 2).sum(axis=1))


# The point-segment pairs measured at a time by farthest().
PAIR_BLOCK = 1 << 20


def farthest(points, parts):
    """The largest distance of a point to the polylines. The segments are sorted into the cells of a
    grid: a point whose nearest segment among those of its own and the neighbouring cells lies
    within one cell is done, the others are measured against every segment."""
    if len(points) == 0:
        return 0.0
    a, b = to_segments(parts)
    if len(a) == 0:
        return math.inf
    if len(points) * len(a) < 200000:
        return float(segment_distances(points, a, b).max())
    lo = np.minimum(np.minimum(a.min(axis=0), b.min(axis=0)), points.min(axis=0))
    hi = np.maximum(np.maximum(a.max(axis=0), b.max(axis=0)), points.max(axis=0))
    cell = max(float((hi - lo).max()) / 256.0, 1e-12)
    # Each segment in every cell its box covers, as (cell key, segment) sorted by key; a key
    # leaves room for the neighbours of the border cells.
    c0 = np.floor((np.minimum(a, b) - lo) / cell).astype(np.int64)
    c1 = np.floor((np.maximum(a, b) - lo) / cell).astype(np.int64)
    cells = np.floor((points - lo) / cell).astype(np.int64)
    width = int(max(c1[:, 1].max(), cells[:, 1].max())) + 3
    ny = c1[:, 1] - c0[:, 1] + 1
    covered = (c1[:, 0] - c0[:, 0] + 1) * ny
    segment = np.repeat(np.arange(len(a)), covered)
    k = np.arange(len(segment)) - np.repeat(np.cumsum(covered) - covered, covered)
    key = (c0[segment, 0] + k // ny[segment] + 1) * width + (c0[segment, 1] + k % ny[segment] + 1)
    order = np.argsort(key, kind='stable')
    key, segment = key[order], segment[order]
    # For each point the ranges of the sorted pairs in its own and the eight neighbouring cells.
    own = (cells[:, 0] + 1) * width + (cells[:, 1] + 1)
    around = (own[:, None] + np.array([dx * width + dy for dx in (-1, 0, 1) for dy in (-1, 0, 1)])[None, :]).ravel()
    first = np.searchsorted(key, around, 'left')
    length = np.searchsorted(key, around, 'right') - first
    per_point = length.reshape(-1, 9).sum(axis=1)
    ab = b - a
    ll = np.maximum((ab * ab).sum(axis=1), 1e-300)
    nearest = np.full(len(points), np.inf)
    ends = np.cumsum(per_point)
    start = 0
    while start < len(points):
        # Whole points only, at least one, about PAIR_BLOCK pairs.
        stop = max(start + 1, int(np.searchsorted(ends, (ends[start - 1] if start else 0) + PAIR_BLOCK, 'right')))
        stop = min(stop, len(points))
        f = first[start * 9:stop * 9]
        n = length[start * 9:stop * 9]
        total = int(n.sum())
        if total:
            pair_segment = segment[np.repeat(f - (np.cumsum(n) - n), n) + np.arange(total)]
            counts = per_point[start:stop]
            pair_point = np.repeat(np.arange(start, stop), counts)
            d = pair_distances(points[pair_point], a[pair_segment], ab[pair_segment], ll[pair_segment])
            some = counts > 0
            offsets = (np.cumsum(counts) - counts)[some]
            nearest[start:stop][some] = np.minimum.reduceat(d, offsets)
        start = stop
    done = nearest <= cell
    worst = float(nearest[done].max()) if done.any() else 0.0
    far = np.flatnonzero(~done)
    if len(far):
        worst = max(worst, float(segment_distances(points[far], a, b).max()))
    return worst


def point_set_distance(p, q):
    if len(p) == 0 or len(q) == 0:
        return 0.0 if len(p) == len(q) else math.inf
    dd = np.sqrt(((p[:, None, :] - q[None, :, :]) ** 2).sum(axis=2))
    return float(max(dd.min(axis=1).max(), dd.min(axis=0).max()))


def nearest_ring(rx, rings):
    """The least of max(farthest(rx, [ry]), farthest(ry, [rx])) over the rings ry. Either
    distance is at least as large as the gap between the rings' extents on either side (the
    extreme point of one lies that far from all of the other): a ring whose gap exceeds the
    least so far by more than the rounding of the coordinates is not measured."""
    def gap(ry):
        if len(rx) == 0 or len(ry) == 0:
            return 0.0
        return float(max(np.abs(ry.min(axis=0) - rx.min(axis=0)).max(), np.abs(ry.max(axis=0) - rx.max(axis=0)).max()))

    def rounding(ry):
        held = [np.abs(r).max() for r in (rx, ry) if len(r)]
        return 1e-9 * (1.0 + float(max(held, default=0.0)))

    best = math.inf
    for g, _, ry in sorted((gap(ry), i, ry) for i, ry in enumerate(rings)):
        if g - rounding(ry) > best:
            break
        best = min(best, max(farthest(rx, [ry]), farthest(ry, [rx])))
    return best


def difference(x, y):
    if x.kind != y.kind:
        return math.inf
    if x.kind == 'mesh':
        if x.triangles != y.triangles or abs(x.surface - y.surface) > 1e-9 * max(1.0, x.surface):
            return math.inf
        return point_set_distance(x.parts[0], y.parts[0])
    if x.kind == 'text' and x.text != y.text:
        return math.inf
    if x.kind == 'text':
        d = float(np.hypot(*(x.parts[0][0] - y.parts[0][0])))
        return max(0.0, d - max(getattr(x, 'slack', 0.0), getattr(y, 'slack', 0.0)))
    if x.kind == 'area':
        if len(x.parts) != len(y.parts):
            return math.inf
        worst = 0.0
        for rx in x.parts:
            worst = max(worst, nearest_ring(rx, y.parts))
        return worst
    px, py = np.vstack(x.parts), np.vstack(y.parts)
    return max(farthest(px, y.parts), farthest(py, x.parts))


def box(item):
    p = np.vstack([q[:, :2] for q in item.parts]) if item.parts else np.zeros((1, 2))
    return p.min(axis=0), p.max(axis=0)


def compare(expected, actual, tolerance, what, faults):
    """Matches the items one to one by layer, kind and geometry; returns the worst difference."""
    worst = 0.0
    by_key = {}
    for a in actual:
        by_key.setdefault((a.layer, a.kind), []).append(a)
    counts = {}
    for e in expected:
        counts[(e.layer, e.kind)] = counts.get((e.layer, e.kind), 0) + 1
    for key, n in sorted(counts.items()):
        got = len(by_key.get(key, []))
        if got != n:
            faults.append('%s: layer %s holds %d %s, %d expected' % (what, key[0], got, key[1], n))
    for key in sorted(set(by_key) - set(counts)):
        faults.append('%s: layer %s holds %d %s, none expected' % (what, key[0], len(by_key[key]), key[1]))
    for e in expected:
        candidates = by_key.get((e.layer, e.kind), [])
        if not candidates:
            continue
        lo, hi = box(e)
        # Two extents apart by d hold point sets at least d apart: a candidate that far from the
        # best one found is not measured (areas, matched ring by ring, are measured all).
        bound = {id(a): float(max(np.abs(box(a)[0] - lo).max(), np.abs(box(a)[1] - hi).max())) for a in candidates}
        ranked = sorted(candidates, key=lambda a: bound[id(a)])
        best, best_d = None, math.inf
        for a in ranked[:4]:
            if best is not None and bound[id(a)] >= best_d and e.kind != 'area':
                break
            dd = difference(e, a)
            if dd < best_d:
                best, best_d = a, dd
        if best is None:
            continue
        by_key[(e.layer, e.kind)].remove(best)
        if getattr(e, 'slack', 0.0) > 0 and best_d < math.inf:
            SLACKED.append(float(np.hypot(*(e.parts[0][0] - best.parts[0][0]))))
        worst = max(worst, best_d)
        if best_d > tolerance:
            faults.append('%s: a %s on layer %s differs by %.3g (extent %s..%s)' %
                          (what, e.kind, e.layer, best_d, np.round(lo, 6).tolist(), np.round(hi, 6).tolist()))
    return worst


def ogr_count(path):
    try:
        from osgeo import ogr
    except ImportError:
        return -1
    ds = ogr.Open(path)
    if ds is None:
        return 0
    n = 0
    for i in range(ds.GetLayerCount()):
        n += ds.GetLayer(i).GetFeatureCount()
    return n


def main(argv):
    if argv[1] == 'make':
        folder = argv[2]
        os.makedirs(folder, exist_ok=True)
        for name, doc, options in drawings():
            doc.header['$INSUNITS'] = 6
            path = os.path.join(folder, name)
            doc.saveas(path, **options)
            print('%s %.17g' % (name, drawing_size(ezdxf.readfile(path))))
        return 0
    # Whole lines, between which GDAL's messages on the same pipe may fall.
    sys.stdout.reconfigure(line_buffering=True)
    folder = argv[2]
    for name in argv[3:]:
        print('drawing ' + name)
        check(os.path.join(folder, name))
    return 0


def check(path):
    SLACKED.clear()
    doc = ezdxf.readfile(path)
    size = drawing_size(doc)
    tolerance = TOLERANCE * size
    expected, expected_skipped = reference(doc, size)
    read, read_skipped = read_items(path + '.read')
    back, _ = read_items(path + '.back')
    faults = []
    worst_read = compare(expected, read, tolerance, 'read', faults)
    worst_back = compare(read, back, tolerance, 'round trip', faults)
    if read_skipped != expected_skipped:
        faults.append('skipped kinds %s, %s expected' % (read_skipped, expected_skipped))
    written = ogr_count(path + '.out.dxf')
    original = ogr_count(path)
    print('worst %.6g %.6g %.6g' % (worst_read, worst_back, tolerance))
    if SLACKED:
        print('mtext %d %.6g' % (len(SLACKED), max(SLACKED)))
    print('ogr %d %d' % (original, written))
    if original >= 0 and written < original:
        faults.append('OGR reads %d features of the written drawing, %d of the original' % (written, original))
    for f in faults:
        print('fault ' + f)


if __name__ == '__main__':
    sys.exit(main(sys.argv))
