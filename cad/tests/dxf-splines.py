#!/usr/bin/env python3
"""Spline drawings made with ezdxf (python3-ezdxf) at test time, and ezdxf's and GDAL's view of a file.

Usage: dxf-splines.py make <folder>   writes one drawing per case into <folder> and prints, per case,
                                       "<file> <min x> <min y> <max x> <max y>": the extent of ezdxf's
                                       own flattening of the curve (deviation 0.0005); for a
                                       SPLINE by fit points also "cv <file> x y x y ...": the
                                       control points ezdxf builds for it
       dxf-splines.py check <file>    prints "audit-errors <n>", then "gdal-status <0|1>" and one
                                       "gdal <layer> <wkt>" line per feature GDAL's OGR reads
Exit 77 when ezdxf is not installed.
"""
import os
import sys

try:
    import ezdxf
    from ezdxf import path as ezpath
    from ezdxf.math import closed_uniform_bspline
except ImportError:
    sys.exit(77)

DEVIATION = 0.0005


def new_drawing():
    doc = ezdxf.new('R2018')
    doc.header['$INSUNITS'] = 6
    return doc, doc.modelspace()


def fit_points_only(msp):
    # An arch whose top lies between two fit points: a polyline through them stays below it.
    return msp.add_spline([(0, 0), (4, 6), (10, 6), (14, 0)])


def fit_points_with_tangents(msp):
    # Leaving straight up and arriving straight down: the curve bulges left of its first point.
    s = msp.add_spline([(0, 0), (6, 3), (12, 0)])
    s.dxf.start_tangent = (-1, 1, 0)
    s.dxf.end_tangent = (0, -1, 0)
    return s


def hull_side(msp):
    # A hull side: its fit points span 11 by 41 units, the curve more.
    return msp.add_spline([(0, 0), (8, 4), (11, 12), (11, 30), (8, 38), (0, 41)])


def control_points_cubic(msp):
    return msp.add_open_spline([(0, 0), (2, 6), (5, -3), (8, 5), (10, 0)], degree=3)


def rational(msp):
    return msp.add_rational_spline([(0, 0), (1, 3), (4, 3), (5, 0)], weights=[1, 4, 0.5, 1], degree=3)


def closed(msp):
    # A closed uniform (unclamped) B-spline: its curve runs between the fourth knot and the
    # knot after the last control point.
    s = msp.add_spline()
    s.apply_construction_tool(closed_uniform_bspline([(0, 0), (6, 1), (7, 6), (2, 8), (-1, 4)], order=4))
    return s


def in_a_block(msp):
    doc = msp.doc
    block = doc.blocks.new('CURVE')
    block.add_spline([(0, 0), (2, 3), (5, 1), (8, 4)])
    return msp.add_blockref('CURVE', (10, 20), dxfattribs={'xscale': 2, 'yscale': 2, 'rotation': 30})


def hatch_edge(msp):
    hatch = msp.add_hatch(color=3)
    edges = hatch.paths.add_edge_path()
    edges.add_spline(fit_points=[(0, 0), (3, 4), (6, 4), (9, 0)], degree=3)
    edges.add_line((9, 0), (0, 0))
    return hatch


CASES = [
    ('fit-points', fit_points_only),
    ('fit-points-tangents', fit_points_with_tangents),
    ('hull-side', hull_side),
    ('control-points', control_points_cubic),
    ('rational', rational),
    ('closed', closed),
    ('block', in_a_block),
    ('hatch-edge', hatch_edge),
]


def flattened(entity):
    if entity.dxftype() == 'INSERT':
        for e in entity.virtual_entities():
            yield from flattened(e)
    elif entity.dxftype() == 'HATCH':
        for p in ezpath.from_hatch(entity):
            yield from p.flattening(DEVIATION)
    else:
        yield from entity.flattening(DEVIATION)


def make(folder):
    for name, build in CASES:
        doc, msp = new_drawing()
        entity = build(msp)
        file = os.path.join(folder, name + '.dxf')
        doc.saveas(file)
        pts = list(flattened(entity))
        xs = [p.x for p in pts]
        ys = [p.y for p in pts]
        print('%s %.9f %.9f %.9f %.9f' % (name + '.dxf', min(xs), min(ys), max(xs), max(ys)))
        if entity.dxftype() == 'SPLINE' and entity.fit_point_count() and not entity.control_point_count():
            curve = entity.construction_tool()
            print('cv %s %s' % (name + '.dxf', ' '.join('%.12g %.12g' % (p.x, p.y) for p in curve.control_points)))


def check(file):
    doc = ezdxf.readfile(file)
    print('audit-errors %d' % len(doc.audit().errors))
    try:
        from osgeo import ogr
    except ImportError:
        return
    source = ogr.Open(file)
    print('gdal-status %d' % (0 if source else 1))
    if not source:
        return
    for layer in source:
        for feature in layer:
            geometry = feature.GetGeometryRef()
            print('gdal %s %s' % (feature.GetField('Layer'), geometry.ExportToWkt() if geometry else 'none'))


if __name__ == '__main__':
    if len(sys.argv) == 3 and sys.argv[1] == 'make':
        make(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == 'check':
        check(sys.argv[2])
    else:
        sys.exit(__doc__)
