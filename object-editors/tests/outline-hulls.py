#!/usr/bin/env python3
"""Hull drawings made with ezdxf (python3-ezdxf) at test time, and shapely's (python3-shapely)
figures of each closed outline in them, for the outline import of the object wizard.

Usage: outline-hulls.py make <folder>
    writes one drawing per case into <folder>, the hull on layer HULL, and prints per case
    "file <name> <metres per drawing unit>", then per closed outline the drawing holds
    "outline <name> <area> <perimeter> <min x> <min y> <max x> <max y>" in metres: shapely's
    figures of a polygon of ezdxf's own flattening of the entity's arcs (deviation 0.0001 units),
    placed by its block reference where it has one.
Exit 77 when ezdxf or shapely is not installed.
"""
import math
import os
import random
import sys

try:
    import ezdxf
    from ezdxf.math import ConstructionArc, bulge_to_arc
    from shapely.geometry import Polygon
except ImportError:
    sys.exit(77)

DEVIATION = 0.0001
LAYER = 'HULL'
# A hull in plan view (x to starboard, y forward), metres: transom at -15, bow at 15.
HULL = [(0, -15), (5.5, -15), (5.5, 8), (3.1, 13.2), (0, 15), (-3.1, 13.2), (-5.5, 8), (-5.5, -15)]


def new_drawing(insunits=6):
    doc = ezdxf.new('R2018')
    doc.header['$INSUNITS'] = insunits
    doc.layers.add(LAYER)
    return doc, doc.modelspace()


def bulged_ring(vertices):
    """The closed ring of (x, y, bulge) vertices: straight segments as they are, bulged ones as
    ezdxf's flattening of the true circular arc (not of a path's Bezier curves, which stand off
    the circle by up to 2.7e-4 of its radius)."""
    points = []
    for i, (x, y, bulge) in enumerate(vertices):
        start, end = (x, y), tuple(vertices[(i + 1) % len(vertices)][:2])
        points.append(start)
        if abs(bulge) < 1e-12:
            continue
        centre, a0, a1, r = bulge_to_arc(start, end, bulge)
        arc = [(v.x, v.y) for v in ConstructionArc(centre, r, math.degrees(a0), math.degrees(a1)).flattening(DEVIATION)]
        if math.dist(arc[0], start) > math.dist(arc[-1], start):
            arc.reverse()
        points.extend(arc[1:-1])
    return points


def lwpolyline_ring(e):
    return bulged_ring([(x, y, b) for x, y, b in e.get_points('xyb')])


def hatch_rings(hatch):
    return [bulged_ring([(v[0], v[1], v[2] if len(v) > 2 else 0) for v in path.vertices]) for path in hatch.paths]


def report(name, rings, metres):
    for points in rings:
        p = Polygon([(x * metres, y * metres) for x, y in points])
        minx, miny, maxx, maxy = p.bounds
        print('outline %s %.9f %.9f %.9f %.9f %.9f %.9f' % (name, p.area, p.length, minx, miny, maxx, maxy))


def save(folder, name, doc, rings, metres=1.0):
    doc.saveas(os.path.join(folder, name))
    print('file %s %.6f' % (name, metres))
    report(name, rings, metres)


def bulged(folder):
    # The bow as two bulged segments, the stern quarters rounded.
    doc, msp = new_drawing()
    points = [(0, -15, 0), (4.5, -15, -0.2), (5.5, -14, 0), (5.5, 8, 0.25), (0, 15, 0.25), (-5.5, 8, 0),
              (-5.5, -14, -0.2), (-4.5, -15, 0)]
    e = msp.add_lwpolyline(points, format='xyb', close=True, dxfattribs={'layer': LAYER})
    save(folder, 'bulged.dxf', doc, [lwpolyline_ring(e)])


def shuffled_lines(folder):
    doc, msp = new_drawing()
    segments = [(HULL[i], HULL[(i + 1) % len(HULL)]) for i in range(len(HULL))]
    random.Random(7).shuffle(segments)
    for i, (a, b) in enumerate(segments):
        if i % 2:
            a, b = b, a
        msp.add_line(a, b, dxfattribs={'layer': LAYER})
    save(folder, 'lines.dxf', doc, [HULL])


def polyline_3d(folder):
    doc, msp = new_drawing()
    points = [(x, y, 1.0 + (i % 4) * 0.75) for i, (x, y) in enumerate(HULL)]
    msp.add_polyline3d(points, close=True, dxfattribs={'layer': LAYER})
    save(folder, 'polyline3d.dxf', doc, [HULL])


def hatched(folder):
    # A hull hatched solid with a round hatch window as its island: both boundaries drawn as
    # polylines of their own and the hatch associative to them, the same with a hatch that is
    # not associative, and the hatch alone.
    window = [(-1, 0, 1), (1, 0, 1)]
    for name, boundaries, associative in (('hatched.dxf', True, True), ('hatched-loose.dxf', True, False),
                                          ('hatch-only.dxf', False, False)):
        doc, msp = new_drawing()
        if boundaries:
            outer = msp.add_lwpolyline(HULL, close=True, dxfattribs={'layer': LAYER})
            island = msp.add_lwpolyline(window, format='xyb', close=True, dxfattribs={'layer': LAYER})
        hatch = msp.add_hatch(color=5, dxfattribs={'layer': LAYER})
        outer_path = hatch.paths.add_polyline_path(HULL, is_closed=True, flags=1)
        window_path = hatch.paths.add_polyline_path(window, is_closed=True, flags=16)
        if associative:
            hatch.associate(outer_path, [outer])
            hatch.associate(window_path, [island])
        save(folder, name, doc, hatch_rings(hatch))


def rotated_block(folder):
    doc, msp = new_drawing()
    block = doc.blocks.new('HULLBLOCK')
    block.add_lwpolyline([(x, y, 0.2 if i == 3 else 0) for i, (x, y) in enumerate(HULL)], format='xyb', close=True,
                         dxfattribs={'layer': LAYER})
    insert = msp.add_blockref('HULLBLOCK', (12, -4), dxfattribs={'layer': LAYER, 'rotation': 30})
    rings = [lwpolyline_ring(e) for e in insert.virtual_entities()]
    save(folder, 'block.dxf', doc, rings)


def far_away(folder):
    doc, msp = new_drawing()
    east, north = 512345.678, 5812345.432
    points = [(x + east, y + north) for x, y in HULL]
    msp.add_lwpolyline(points, close=True, dxfattribs={'layer': LAYER})
    save(folder, 'far.dxf', doc, [points])


def feet_and_inches(folder):
    for name, insunits, metres in (('feet.dxf', 2, 0.3048), ('inches.dxf', 1, 0.0254)):
        doc, msp = new_drawing(insunits)
        points = [(x / metres, y / metres, 0.25 if i == 3 else 0) for i, (x, y) in enumerate(HULL)]
        e = msp.add_lwpolyline(points, format='xyb', close=True, dxfattribs={'layer': LAYER})
        save(folder, name, doc, [lwpolyline_ring(e)], metres)


def main():
    if len(sys.argv) != 3 or sys.argv[1] != 'make':
        sys.exit(__doc__)
    folder = sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    for case in (bulged, shuffled_lines, polyline_3d, hatched, rotated_block, far_away, feet_and_inches):
        case(folder)


if __name__ == '__main__':
    main()
