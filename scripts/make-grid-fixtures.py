#!/usr/bin/env python3
"""Writes the small grid files of the fuzz corpora: NTv2 files (one and several sub-grids,
damaged ones), GTX height grids and library settings files."""
import os
import struct
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz", "corpus")


def text(key, value):
    return key.ljust(8).encode()[:8] + value.ljust(8).encode()[:8]


def value(key, fmt, v, order="<"):
    return key.ljust(8).encode()[:8] + struct.pack(order + fmt, v).ljust(8, b"\0")


def ntv2(grids, claimed=None, unit="SECONDS", order="<"):
    out = value("NUM_OREC", "i", 11, order) + value("NUM_SREC", "i", 11, order)
    out += value("NUM_FILE", "i", len(grids) if claimed is None else claimed, order)
    out += text("GS_TYPE", unit) + text("VERSION", "NTv2.0")
    out += text("SYSTEM_F", "F") + text("SYSTEM_T", "T")
    out += value("MAJOR_F", "d", 6378388.0, order) + value("MINOR_F", "d", 6356911.946, order)
    out += value("MAJOR_T", "d", 6378137.0, order) + value("MINOR_T", "d", 6356752.314, order)
    for name, parent, s, n, e, w, dlat, dlon, count in grids:
        rows = int((n - s) / dlat + 1.5)
        cols = int((w - e) / dlon + 1.5)
        out += text("SUB_NAME", name) + text("PARENT", parent)
        out += text("CREATED", "20261217") + text("UPDATED", "20261217")
        for key, v in (("S_LAT", s), ("N_LAT", n), ("E_LONG", e), ("W_LONG", w), ("LAT_INC", dlat), ("LONG_INC", dlon)):
            out += value(key, "d", v, order)
        out += value("GS_COUNT", "i", rows * cols if count is None else count, order)
        for r in range(rows):
            for c in range(cols):
                out += struct.pack(order + "4f", 0.1 * r, -0.2 * c, 0.01, 0.01)
    return out + text("END", "")


def gtx(lat0, lon0, dlat, dlon, rows, cols):
    out = struct.pack(">4d2i", lat0, lon0, dlat, dlon, rows, cols)
    for r in range(rows):
        for c in range(cols):
            out += struct.pack(">f", 40.0 + r + 0.5 * c)
    return out


def write(target, name, data):
    folder = os.path.join(root, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    parent = ("PARENT", "NONE", 180000.0, 187200.0, -36000.0, -28800.0, 3600.0, 3600.0, None)
    child = ("CHILD", "PARENT", 183600.0, 185400.0, -34200.0, -32400.0, 900.0, 900.0, None)
    write("ntv2_loader", "one.gsb", ntv2([parent]))
    write("ntv2_loader", "nested.gsb", ntv2([parent, child]))
    write("ntv2_loader", "truncated.gsb", ntv2([parent, child])[:-300])
    write("ntv2_loader", "count-past-end.gsb", ntv2([parent[:-1] + (1 << 30,)]))
    write("ntv2_loader", "many-subgrids.gsb", ntv2([parent], claimed=1 << 28))
    write("ntv2_loader", "big-endian.gsb", ntv2([parent, child], order=">"))
    minutes = lambda g: g[:2] + tuple(v / 60.0 for v in g[2:8]) + g[8:]
    write("ntv2_loader", "minutes.gsb", ntv2([minutes(parent), minutes(child)], unit="MINUTES"))
    write("ntv2_loader", "unknown-unit.gsb", ntv2([parent], unit="RADIANS"))
    write("ntv2_loader", "orphan.gsb", ntv2([parent, ("ORPHAN",) + child[1:]]) .replace(b"PARENT  PARENT  ", b"PARENT  NOBODY  "))
    write("gtx_loader", "small.gtx", gtx(50.0, 10.0, 0.5, 0.5, 4, 5))
    write("gtx_loader", "global.gtx", gtx(-90.0, -180.0, 45.0, 90.0, 5, 4))
    write("gtx_loader", "short.gtx", gtx(50.0, 10.0, 0.5, 0.5, 4, 5)[:60])
    write("library_settings", "settings.xml",
          b'<?xml version="1.0"?>\n<geo_settings version="1" date="2026-12-17">\n'
          b"  <grid_dynamic_cell_edge>8</grid_dynamic_cell_edge>\n"
          b"  <paths><public>$PUBLIC_PATH$\\Data</public><project>/tmp</project></paths>\n"
          b"  <directories><geoid>Geoid</geoid></directories>\n</geo_settings>\n")
    node = lambda c, r: 40.0 + c + 10 * r
    write("grid_formats", "grid.grd", b"DSBB" + struct.pack("<HH6d", 4, 3, 10.0, 11.5, 50.0, 51.0, 40.0, 63.0)
          + b"".join(struct.pack("<f", node(c, r)) for r in range(3) for c in range(4)))
    write("grid_formats", "grid.lld", struct.pack("<6f", 50 * 3600, 51 * 3600, 1800, 10 * 3600, 11.5 * 3600, 1800)
          + b"".join(struct.pack("<f", node(c, r)) for r in range(2, -1, -1) for c in range(4)))
    write("grid_formats", "grid.bin", struct.pack("<4d3i", 50.0, 10.0, 0.5, 0.5, 3, 4, 1)
          + b"".join(struct.pack("<f", node(c, r)) for r in range(3) for c in range(4)))
    nadcon = (b" " * 64 + struct.pack("<3i5f", 24, 3, 1, 10.0, 0.05, 50.0, 0.05, 0.0)).ljust(100, b"\0")
    for r in range(3):
        nadcon += struct.pack("<f", -1) + b"".join(struct.pack("<f", 2 + 0.1 * c + r) for c in range(24))
    write("grid_formats", "nadcon.los", nadcon)
    write("library_settings", "no-date.xml", b'<geo_settings version="1"><a>1</a></geo_settings>')
    return 0


if __name__ == "__main__":
    sys.exit(main())
