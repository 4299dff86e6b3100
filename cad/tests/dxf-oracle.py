#!/usr/bin/env python3
"""Reads a DXF file with ezdxf (and GDAL's ogrinfo when present) for the writer tests.

Usage: dxf-oracle.py <file.dxf>...
For each file (after a line "file <file.dxf>" when there are several) prints "audit-errors <n>", then one line per model-space entity: "<type> <layer>" and for
polylines their vertices, for texts their text; with GDAL (its python bindings, else ogrinfo),
"ogr <layer> <geometry>" per feature, and with shapely "ogr-area <layer> <area>" per polygon.
Exit 77 when ezdxf is not installed.
"""
import shutil
import subprocess
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(77)


def main(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    print('audit-errors %d' % len(auditor.errors))
    for e in auditor.errors:
        print('error %s' % (e.message,))
    print('version %s' % doc.dxfversion)
    for layer in doc.layers:
        print('layer %s %d %s' % (layer.dxf.name, layer.dxf.color, layer.rgb))
    for e in doc.modelspace():
        line = '%s %s' % (e.dxftype(), e.dxf.layer)
        if e.dxftype() == 'LWPOLYLINE':
            line += ' closed=%d ' % e.closed + ' '.join('%g,%g,%g' % (p[0], p[1], p[4]) for p in e.get_points())
        elif e.dxftype() == 'POLYLINE' and e.is_poly_face_mesh:
            faces = [v for v in e.vertices if v.is_face_record]
            line += ' polyface v=%d f=%d' % (len(e.vertices) - len(faces), len(faces))
        elif e.dxftype() == 'POLYLINE':
            line += ' ' + ' '.join('%g,%g,%g' % tuple(v.dxf.location) for v in e.vertices)
        elif e.dxftype() == 'TEXT':
            line += ' %s h=%g r=%g' % (e.dxf.text, e.dxf.height, e.dxf.rotation)
        elif e.dxftype() == 'HATCH':
            line += ' loops=%d %s' % (len(e.paths), e.dxf.pattern_name)
        elif e.dxftype() == 'MESH':
            line += ' v=%d f=%d' % (len(e.vertices), len(e.faces))
        if e.dxf.hasattr('true_color'):
            line += ' rgb=%06X' % e.dxf.true_color
        print(line)
    try:
        from osgeo import ogr
    except ImportError:
        ogr = None
    ogrinfo = shutil.which('ogrinfo')
    if ogr is not None:
        # GDAL's python bindings: the features as ogrinfo lists them, and the area of each
        # polygon by shapely when it is there.
        try:
            import shapely.wkt
        except ImportError:
            shapely = None
        source = ogr.Open(path)
        print('ogrinfo-status %d' % (0 if source is not None else 1))
        if source is not None:
            for feature in source.GetLayer(0):
                geometry = feature.GetGeometryRef()
                if geometry is None:
                    continue
                layer = feature.GetField('Layer')
                wkt = geometry.ExportToIsoWkt()
                print('ogr %s %s' % (layer, wkt))
                if shapely is not None and wkt.startswith(('POLYGON', 'MULTIPOLYGON')):
                    print('ogr-area %s %.6f' % (layer, shapely.wkt.loads(wkt).area))
    elif ogrinfo:
        out = subprocess.run([ogrinfo, '-ro', '-al', '-q', path], capture_output=True, text=True)
        print('ogrinfo-status %d' % out.returncode)
        layer = ''
        for l in out.stdout.splitlines():
            l = l.strip()
            if l.startswith('Layer (String) = '):
                layer = l[len('Layer (String) = '):]
            elif l.startswith(('POINT', 'LINESTRING', 'POLYGON', 'POLYHEDRALSURFACE')):
                print('ogr %s %s' % (layer, l))


if __name__ == '__main__':
    if len(sys.argv) > 2:
        # Whole lines, between which GDAL's messages on the same pipe may fall.
        sys.stdout.reconfigure(line_buffering=True)
        for path in sys.argv[1:]:
            print('file %s' % path)
            main(path)
    else:
        main(sys.argv[1])
