#!/usr/bin/env python3
"""Writes the classic catalogues PREDEFINED.DAT, STATEPLANE.DAT and DATUMSHIFTS.DAT
from the EPSG dataset (the build's EPSGGeodeticDataset.db).

usage: classic_catalogues_from_epsg.py [--extend-ids] <dataset.db> <DATUM.DAT> <SPHEROID.DAT>
                                       <PREDEFINED.IDS> <DATUMSHIFTS.IDS> <out folder>

Datum shifts: every non-deprecated EPSG transformation by geocentric translations,
position vector or coordinate frame rotation or by an NTv2 grid between two
geographic systems on datums of DATUM.DAT, whose name "A to B (n)" names those two
datums (a grid as a file entry: the program offers it where the grid file is found). Each keeps the
id (three digits, templates store it) of its EPSG code in the committed id table
DATUMSHIFTS.IDS; a transformation without a line there is left out and counted on
stderr. The file gives the published parameters (metres, arc-seconds, ppm) in the
published convention.

Predefined systems: projected systems (transverse Mercator, Lambert conic
conformal 1SP/2SP) in metres on the datums of DATUM.DAT. Each system's id (three
digits, templates store it) comes from the committed id table PREDEFINED.IDS by
its EPSG code, never from its place in the list; a system without a line there
is left out, counted on stderr and named in a closing comment line
"# left out: <EPSG code> <name>" for the dialog to say so. --extend-ids first gives such systems and
transformations the lowest unused ids (systems on WGS 84 and ETRS89 first, then
the others, each in the order of their EPSG codes) and appends them to the
tables, up to id 999. The file lists the systems by EPSG code and each line ends
with its system's EPSG code. A system whose datum has a Helmert transformation
to WGS 84 gets WGS 84 as its second datum, the most accurate such transformation whose area
of use contains the system's (failing that, the one that covers most of it; never one
apart from it) as its shift (its id in the shift catalogue) and the inverse of it (WGS 84
to the system's datum, position vector, arc-seconds, ppm) as its parameters. State
plane zones: the NAD83 zones, each in the unit it is defined in (metres, feet or US
survey feet; the unit letter of column 104). The files are written to a temporary
name and renamed, so a failed run leaves the old files.
"""
import os
import sqlite3
import sys

TM, LCC1, LCC2 = 9807, 9801, 9802
GEOCENTRIC_TRANSLATIONS, POSITION_VECTOR, COORDINATE_FRAME = 9603, 9606, 9607
NTV2, GRID_FILE_PARAMETER = 9615, 8656
CLASSIC_NTV2 = 12  # the classic method code of an NTv2 grid
WGS84_GEOGRAPHIC, WGS84_DATUM = 4326, 6326
ETRS89_DATUM = 6258
# The datums of today's satellite surveys, whose systems the catalogue keeps first.
PREFERRED_DATUMS = (WGS84_DATUM, ETRS89_DATUM)
MAX_SYSTEMS = 999
# Helmert parameter units to metres, arc-seconds and ppm.
LENGTH_UNITS = {9001: 1.0, 1025: 0.001}
ANGLE_UNITS = {9104: 1.0, 9109: 0.206264806247096, 9113: 0.324, 9101: 206264.806247096, 1031: 0.001}
SCALE_UNITS = {9202: 1.0, 1028: 0.001, 9201: 1e6}
ARCSEC = 4.84813681109536e-6
DEGREE, SEXAGESIMAL, METRE, UNITY = 9102, 9110, 9001, 9201
FOOT, US_FOOT = 9002, 9003
LENGTH_UNIT = "length unit"  # the key of a conversion's length unit among its parameters
# The unit letters of a state-plane line.
ZONE_UNIT_LETTERS = {METRE: "m", FOOT: "f", US_FOOT: "u"}


def from_sexagesimal(value):
    """DDD.MMSSsss to degrees."""
    text = f"{abs(value):.10f}"
    whole, fraction = text.split(".")
    degrees = int(whole) + int(fraction[0:2]) / 60.0 + float(fraction[2:4] + "." + fraction[4:]) / 3600.0
    return -degrees if value < 0 else degrees


def read_catalogue(path, alias_field):
    """id by EPSG code (the alias field), the spheroid id and the name of each entry."""
    by_code, spheroid, names = {}, {}, {}
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f):
            line = line.strip()
            if n == 0 or not line or line.startswith("#"):
                continue
            fields = [x.strip() for x in line.split("*")]
            try:
                ident = int(fields[0])
                by_code[int(fields[alias_field])] = ident
                spheroid[ident] = int(fields[2]) if alias_field == 3 else ident
                names[ident] = fields[1]
            except (ValueError, IndexError):
                continue
    return by_code, spheroid, names


def parameters(db, conversion, length_units=(METRE,)):
    """The conversion's parameters by code, angles in degrees, lengths in their one unit of
    `length_units` (kept as LENGTH_UNIT); None when one is missing or in another unit."""
    rows = db.execute(
        "SELECT parameter_code, parameter_value, uom_code FROM epsg_coordoperationparamvalue WHERE coord_op_code = ?",
        (conversion,)).fetchall()
    values = {LENGTH_UNIT: METRE}
    lengths = set()
    for code, value, uom in rows:
        if value is None:
            return None
        if code in (8805, 8815) and uom != UNITY:
            return None
        if code in (8806, 8807, 8826, 8827):
            if uom not in length_units:
                return None
            lengths.add(uom)
            values[LENGTH_UNIT] = uom
        if code in (8801, 8802, 8821, 8822, 8823, 8824):
            if uom == SEXAGESIMAL:
                value = from_sexagesimal(value)
            elif uom != DEGREE:
                return None
        values[code] = value
    return values if len(lengths) <= 1 else None


def helmert_parameters(db, code):
    """The published (tx, ty, tz, rx, ry, rz, ppm) of a Helmert transformation in metres,
    arc-seconds and ppm, in its own convention; None when a parameter is missing or in an
    unknown unit."""
    values = [0.0] * 7
    for parameter, value, uom in db.execute(
            "SELECT parameter_code, parameter_value, uom_code FROM epsg_coordoperationparamvalue "
            "WHERE coord_op_code = ?", (code,)):
        k = parameter - 8605
        units = LENGTH_UNITS if k < 3 else ANGLE_UNITS if k < 6 else SCALE_UNITS
        if not 0 <= k < 7 or value is None or uom not in units:
            return None
        values[k] = value * units[uom]
    return values


AREA_COLUMNS = "a.area_west_bound_lon, a.area_south_bound_lat, a.area_east_bound_lon, a.area_north_bound_lat"


def area_box(row):
    """(west, south, east, north) in degrees, east beyond west across the antimeridian; None
    when a bound is missing."""
    if row is None or any(v is None for v in row):
        return None
    west, south, east, north = row
    return (west, south, east + 360.0 if east < west else east, north)


def crs_area(db, code):
    """The bounding box of a CRS's area of use."""
    row = db.execute(f"SELECT {AREA_COLUMNS} FROM epsg_coordinatereferencesystem c "
                     "JOIN epsg_area a ON a.area_code = c.area_of_use_code WHERE c.coord_ref_sys_code = ?",
                     (code,)).fetchone()
    return area_box(row)


def overlap(outer, inner):
    """The share of the inner box that the outer one covers (1.0: contains it), either box
    taken a turn of 360 degrees further where that covers more."""
    if outer is None or inner is None:
        return 0.0
    width, height = inner[2] - inner[0], inner[3] - inner[1]
    best = 0.0
    for turn in (-360.0, 0.0, 360.0):
        w = min(outer[2], inner[2] + turn) - max(outer[0], inner[0] + turn)
        h = min(outer[3], inner[3]) - max(outer[1], inner[1])
        if w < -1e-9 or h < -1e-9:
            continue
        if w >= width - 1e-9 and h >= height - 1e-9:
            return 1.0
        if width > 0 and height > 0:
            best = max(best, max(w, 0.0) * max(h, 0.0) / (width * height))
    return best


def helmert_to_wgs84(db, geographic, area=None):
    """The non-deprecated Helmert transformation from a geographic CRS to WGS 84 for a system
    over `area`, as (EPSG code, (tx, ty, tz, rx, ry, rz, ppm) position vector): the most accurate
    of those whose area of use contains the system's area; when none does, the one that covers
    most of it (the most accurate of equals); never one whose area lies apart from it (another
    country's). Without an area the most accurate of all. None when there is none."""
    rows = db.execute(
        f"""SELECT o.coord_op_code, o.coord_op_method_code, {AREA_COLUMNS} FROM epsg_coordoperation o
           LEFT JOIN epsg_area a ON a.area_code = o.area_of_use_code
           WHERE o.source_crs_code = ? AND o.target_crs_code = ? AND o.deprecated = 0
             AND o.coord_op_method_code IN (?, ?, ?)
           ORDER BY o.coord_op_accuracy IS NULL, o.coord_op_accuracy, o.coord_op_code""",
        (geographic, WGS84_GEOGRAPHIC, GEOCENTRIC_TRANSLATIONS, POSITION_VECTOR, COORDINATE_FRAME)).fetchall()
    best, best_share = None, 0.0
    for code, method, *box in rows:
        values = helmert_parameters(db, code)
        if values is None:
            continue
        share = 1.0 if area is None else overlap(area_box(box), area)
        if share <= best_share:
            continue
        if method == COORDINATE_FRAME:
            values[3:6] = [-r for r in values[3:6]]
        best, best_share = (code, values), share
        if share >= 1.0:
            break
    return best


def datum_name_key(name):
    return "".join(name.split()).lower()


def transformations(db, datum_ids):
    """The Helmert and NTv2 transformations between two geographic 2D systems on catalogue
    datums: (code, name, method, accuracy, source datum code, target datum code)."""
    rows = db.execute(
        """SELECT o.coord_op_code, o.coord_op_name, o.coord_op_method_code, o.coord_op_accuracy,
                  s.datum_code, t.datum_code
           FROM epsg_coordoperation o
           JOIN epsg_coordinatereferencesystem s ON s.coord_ref_sys_code = o.source_crs_code
           JOIN epsg_coordinatereferencesystem t ON t.coord_ref_sys_code = o.target_crs_code
           WHERE o.deprecated = 0 AND o.coord_op_method_code IN (?, ?, ?, ?)
             AND s.coord_ref_sys_kind = 'geographic 2D' AND t.coord_ref_sys_kind = 'geographic 2D'
           ORDER BY o.coord_op_code""",
        (GEOCENTRIC_TRANSLATIONS, POSITION_VECTOR, COORDINATE_FRAME, NTV2)).fetchall()
    return [r for r in rows if r[4] in datum_ids and r[5] in datum_ids]


def grid_file(db, code):
    """The file an NTv2 transformation names; None when it names none."""
    row = db.execute("SELECT param_value_file_ref FROM epsg_coordoperationparamvalue "
                     "WHERE coord_op_code = ? AND parameter_code = ?", (code, GRID_FILE_PARAMETER)).fetchone()
    return row[0].strip() if row and row[0] and row[0].strip() and "," not in row[0] else None


def shift_parameters(db, row):
    """The seven numbers of a line: the Helmert parameters, or zeros and the grid file of an
    NTv2 transformation; None when they cannot be given."""
    if row[2] == NTV2:
        file = grid_file(db, row[0])
        return None if file is None else ([0.0] * 7, file)
    values = helmert_parameters(db, row[0])
    return None if values is None else (values, "")


def shift_line(ident, row, spheroids, names, shift):
    """A DATUMSHIFTS.DAT line, or None when the name does not name the two datums. An NTv2
    grid is a file entry (kind F, method 12) with its file, EPSG code and zero parameters."""
    code, name, method, accuracy, source, target = row
    values, file = shift
    head, sep, _ = name.rpartition(" (")
    parts = head.split(" to ")
    if not sep or len(parts) != 2 or [datum_name_key(x) for x in parts] != [
            datum_name_key(names[source]), datum_name_key(names[target])]:
        return None
    convention = "CF" if method == COORDINATE_FRAME else "PV"
    numbers = ",".join(repr(float(v)) if v != int(v) else str(int(v)) for v in values)
    accuracy = repr(float(accuracy)) if accuracy is not None else "0"
    kind, classic = ("F", CLASSIC_NTV2) if method == NTV2 else ("A", 0)
    return (f"{ident},{kind},{classic},{spheroids[source]},{spheroids[target]},{file},{name},{accuracy},{code},"
            f"{convention},{numbers}")


def inverse_helmert(p):
    """The Helmert parameters of the way back (position vector): X = (1 + s')(I - R)(X' - T)
    with 1 + s' = 1 / (1 + s); exact but for the second order of the small rotations."""
    tx, ty, tz, rx, ry, rz, ppm = p
    x, y, z = rx * ARCSEC, ry * ARCSEC, rz * ARCSEC
    factor = 1.0 / (1.0 + ppm * 1e-6)
    # (I - R) T with R = [[0, -z, y], [z, 0, -x], [-y, x, 0]].
    back = (tx + z * ty - y * tz, -z * tx + ty + x * tz, y * tx - x * ty + tz)
    return [-factor * v for v in back] + [-rx, -ry, -rz, (factor - 1.0) * 1e6]


def dms(value):
    """Whole degrees, minutes and thousandths of seconds of |value|."""
    millis = round(abs(value) * 3600000)
    return millis // 3600000, (millis // 60000) % 60, (millis % 60000) / 1000.0


class Line:
    def __init__(self, length):
        self.chars = [" "] * length

    def put(self, col, text):
        for i, c in enumerate(text):
            self.chars[col + i] = c

    def text(self):
        return "".join(self.chars)


def projected_systems(db):
    return db.execute(
        """SELECT c.coord_ref_sys_code, c.coord_ref_sys_name, g.datum_code, o.coord_op_method_code,
                  c.projection_conv_code, c.source_geogcrs_code
           FROM epsg_coordinatereferencesystem c
           JOIN epsg_coordinatereferencesystem g ON g.coord_ref_sys_code = c.source_geogcrs_code
           JOIN epsg_coordoperation o ON o.coord_op_code = c.projection_conv_code
           WHERE c.coord_ref_sys_kind = 'projected' AND c.deprecated = 0
             AND o.coord_op_method_code IN (?, ?, ?)
           ORDER BY c.coord_ref_sys_code""", (TM, LCC1, LCC2)).fetchall()


def origin(method, p):
    """latitude, longitude of origin, false easting, false northing, scale, parallel 1, parallel 2."""
    if method == LCC2:
        return p.get(8821), p.get(8822), p.get(8826), p.get(8827), 1.0, p.get(8823), p.get(8824)
    return p.get(8801), p.get(8802), p.get(8806), p.get(8807), p.get(8805), 0.0, 0.0


def predefined_line(ident, name, datum, spheroid, ptype, values, shift, epsg):
    """shift: (shift id, WGS 84 datum id, its spheroid id, seven parameters, its id in the
    shift catalogue or 0) or None.
    The optional fields after column 340 hold what a shorter line means (no height
    models, metres), the system's EPSG code in columns 430-435 and, in columns 437-499,
    the longitude and latitude of origin and the two parallels in decimal degrees, of
    which the seconds with three decimals keep only 15 mm."""
    lat, lon, fe, fn, k, p1, p2 = values
    line = Line(500)
    line.put(0, f"{ident:3d}")
    line.put(4, name[:42])
    line.put(47, f"{1:3d}")
    line.put(51, f"{datum:3d}")
    line.put(55, f"{spheroid:3d}")
    line.put(59, f"{shift[1] if shift else 0:3d}")
    line.put(63, f"{shift[2] if shift else 0:3d}")
    line.put(67, f"{shift[0] if shift else -1:3d}")
    line.put(71, f"{shift[4] if shift else 0:3d}")
    line.put(75, "0")
    line.put(77, "0")
    if shift:
        for i, value in enumerate(shift[3][:6]):
            line.put(79 + 13 * i, f"{value:12.6f}" if i < 3 else f"{value:12.8f}")
        line.put(196, f"{shift[3][6]:12.8f}")
    line.put(209, f"{ptype:3d}")
    d, m, s = dms(lon)
    line.put(213, f"{d:3d}"); line.put(217, f"{m:2d}"); line.put(220, f"{s:6.3f}"); line.put(226, "W" if lon < 0 else "E")
    d, m, s = dms(lat)
    line.put(228, f"{d:2d}"); line.put(231, f"{m:2d}"); line.put(234, f"{s:6.3f}"); line.put(240, "S" if lat < 0 else "N")
    line.put(242, f"{fe:12.3f}")
    line.put(255, f"{fn:12.3f}")
    for col, value in ((268, p1), (282, p2)):
        d, m, s = dms(value)
        line.put(col, f"{d:2d}"); line.put(col + 3, f"{m:2d}"); line.put(col + 6, f"{s:6.3f}")
        line.put(col + 12, "S" if value < 0 else "N")
    line.put(296, f"{k:12.10f}")
    line.put(341, f"{-1:3d}")
    line.put(345, f"{0.0:12.3f}")
    line.put(358, f"{-1:3d}")
    line.put(362, f"{0.0:12.3f}")
    line.put(375, f"{1.0:18.6f}")
    line.put(394, "Meters")
    line.put(430, f"{epsg:6d}")
    for col, value in ((437, lon), (453, lat), (469, p1), (485, p2)):
        line.put(col, f"{value:15.10f}")
    return line.text()


def fits(values):
    lat, lon, fe, fn, k, p1, p2 = values
    if None in values:
        return False
    return abs(fe) < 1e8 and abs(fn) < 1e8 and 0.5 < k < 1.5 and abs(lon) <= 180 and abs(lat) <= 90


def whole_denominator(k):
    """The scale is 1, or 1 - 1/N for a whole N."""
    if k == 1.0:
        return True
    n = 1.0 / (1.0 - k)
    return abs(n - round(n)) <= 1e-3 and 0 < round(n) < 1000000


def state_plane_line(ident, name, spheroid, ptype, values, unit=METRE):
    """The scale as 1 - 1/N with N the nearest whole denominator in columns 128-133, and as
    published in columns 180-195, which readers of the longer line take instead."""
    lat, lon, fe, fn, k, p1, p2 = values
    denominator = "      "
    if k != 1.0:
        n = round(1.0 / (1.0 - k))
        if -100000 < n < 1000000:
            denominator = f"{n:6d}"
    line = Line(196)
    line.put(180, f"{k:15.12f}")
    line.put(0, f"{ident:3d}")
    line.put(4, f"{0:4d}")
    line.put(9, name[:42])
    for col, value, letters in ((52, lon, "WE"), (63, lat, "SN")):
        d, m, s = dms(value)
        if s != round(s):
            return None
        line.put(col, f"{d:3d}"); line.put(col + 4, f"{m:2d}"); line.put(col + 7, f"{int(s):2d}")
        line.put(col + 9, letters[0] if value < 0 else letters[1])
    line.put(74, f"{fe:14.4f}")
    line.put(89, f"{fn:14.4f}")
    line.put(104, ZONE_UNIT_LETTERS[unit])
    for col, value in ((106, p1), (117, p2)):
        d, m, s = dms(value)
        if s != round(s):
            return None
        line.put(col, f"{d:3d}"); line.put(col + 4, f"{m:2d}"); line.put(col + 7, f"{int(s):2d}")
        line.put(col + 9, "S" if value < 0 else "N")
    line.put(128, denominator)
    line.put(135, f"{spheroid:2d}")
    line.put(138, f"{ptype:2d}")
    line.put(141, "NAD83")
    return line.text()


def read_ids(path):
    """EPSG code -> id of the id table; an id or code given twice is an error."""
    by_code, seen = {}, set()
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            fields = line.split(None, 2)
            if not fields or fields[0].startswith("#"):
                continue
            ident, code = int(fields[0]), int(fields[1])
            if not 1 <= ident <= MAX_SYSTEMS or ident in seen or code in by_code:
                sys.exit(f"{path}:{n}: id {ident} or EPSG code {code} out of range or given twice")
            seen.add(ident)
            by_code[code] = ident
    return by_code


def extend_ids(path, ids, entries, first=1):
    """Appends the entries (EPSG code, name) without an id, in their order, with the lowest
    unused ids from `first`."""
    used = set(ids.values())
    free = (i for i in range(first, MAX_SYSTEMS + 1) if i not in used)
    added = []
    for code, name in entries:
        if code in ids:
            continue
        ident = next(free, None)
        if ident is None:
            break
        ids[code] = ident
        added.append(f"{ident:3d} {code:5d} {name[:42]}")
    if added:
        with open(path, "a", encoding="utf-8") as f:
            f.write("\n".join(added) + "\n")


def write(path, header, lines):
    temporary = path + ".building"
    with open(temporary, "w", encoding="utf-8", newline="\r\n") as f:
        f.write(header)
        for line in lines:
            f.write(line + "\n")
    os.replace(temporary, path)


SHIFT_HEADER = """# Datum shifts of the classic geodesy.
# id, kind, method, first spheroid, second spheroid, file, name, accuracy (m),
#     EPSG code, convention, tX, tY, tZ (m), rX, rY, rZ (arc-seconds), scale (ppm)
# Kind A: given by parameters, F: by a grid file. Method 0: seven-parameter Helmert
# transformation; 12: NTv2 grid (parameters 0).
# Spheroid ids are those of SPHEROID.DAT. Convention PV: position vector,
# CF: coordinate frame rotation. Parameters and accuracies as published in
# the EPSG dataset (an accuracy of 0: not published).
"""
FIRST_SHIFT_ID = 301  # the ids below belong to the built-in shifts


def main():
    args = sys.argv[1:]
    extend = "--extend-ids" in args
    if extend:
        args.remove("--extend-ids")
    if len(args) != 6:
        sys.exit(__doc__)
    dataset, datum_file, spheroid_file, id_file, shift_id_file, out = args
    ids = read_ids(id_file)
    shift_ids = read_ids(shift_id_file)
    datum_ids, datum_spheroids, datum_names = read_catalogue(datum_file, 3)
    db = sqlite3.connect(f"file:{dataset}?mode=ro", uri=True)
    version = db.execute("SELECT version_number FROM epsg_versionhistory ORDER BY version_date DESC LIMIT 1").fetchone()
    source = f"# Generated from the EPSG dataset {version[0] if version else ''}; do not edit.\n"

    spheroid_of_code = {code: datum_spheroids[i] for code, i in datum_ids.items()}
    name_of_code = {code: datum_names[i] for code, i in datum_ids.items()}
    named = []  # (row, values) of the transformations the catalogue can carry
    for row in transformations(db, datum_ids):
        values = shift_parameters(db, row)
        if values is not None and shift_line(0, row, spheroid_of_code, name_of_code, values):
            named.append((row, values))
    if extend:
        extend_ids(shift_id_file, shift_ids, [(row[0], row[1]) for row, _ in named], FIRST_SHIFT_ID)
    shift_lines = [shift_line(shift_ids[row[0]], row, spheroid_of_code, name_of_code, values)
                   for row, values in named if row[0] in shift_ids]
    if len(shift_lines) < len(named):
        print(f"{len(named) - len(shift_lines)} transformations of the dataset have no id in {shift_id_file} "
              "and are left out", file=sys.stderr)
    shipped_shifts = {row[0] for row, _ in named if row[0] in shift_ids}

    predefined, zones, candidates = [], [], []
    shifts = {}  # (geographic CRS, transformation) -> shift entry, ids from 1 in order of first use
    wgs84 = datum_ids.get(WGS84_DATUM)
    for code, name, datum_code, method, conversion, geographic in projected_systems(db):
        p = parameters(db, conversion, (METRE, FOOT, US_FOOT))
        if p is None:
            continue
        values = origin(method, p)
        if not fits(values):
            continue
        ptype = {TM: 3, LCC1: 5, LCC2: 6}[method]
        if method == TM and " / UTM zone " in name and values[4] == 0.9996 and values[0] == 0.0:
            ptype = 1 if values[3] == 0.0 else 2 if values[3] == 10000000.0 else 3
        if datum_code in datum_ids and p[LENGTH_UNIT] == METRE:
            candidates.append((code, name, datum_code, ptype, values, geographic))
        if datum_code == 6269 and name.startswith("NAD83 / ") and "UTM" not in name and method in (TM, LCC2):
            unit = p[LENGTH_UNIT]
            zones.append(((unit != METRE, not whole_denominator(values[4])), name[len("NAD83 / "):], ptype, values,
                          unit))
    if extend:
        extend_ids(id_file, ids, [(c[0], c[1]) for c in
                                  sorted(candidates, key=lambda c: (c[2] not in PREFERRED_DATUMS, c[0]))])
    chosen = [c for c in candidates if c[0] in ids]
    if len(chosen) < len(candidates):
        print(f"{len(candidates) - len(chosen)} systems of the dataset have no id in {id_file} and are left out",
              file=sys.stderr)
    for code, name, datum_code, ptype, values, geographic in sorted(chosen):
        datum = datum_ids[datum_code]
        forward = helmert_to_wgs84(db, geographic, crs_area(db, code)) if wgs84 and datum != wgs84 else None
        key = (geographic, forward[0] if forward else None)
        if key not in shifts:
            shifts[key] = None if forward is None or len(shifts) >= 999 else (
                sum(1 for v in shifts.values() if v) + 1, wgs84, datum_spheroids[wgs84], inverse_helmert(forward[1]),
                shift_ids[forward[0]] if forward[0] in shipped_shifts else 0)
        predefined.append(predefined_line(ids[code], name, datum, datum_spheroids[datum], ptype, values,
                                          shifts[key], code))
    os.makedirs(out, exist_ok=True)
    # The systems without an id, named for the dialog: the three-digit ids are all taken.
    left_out = [f"# left out: {c[0]} {c[1]}" for c in sorted(candidates) if c[0] not in ids]
    write(os.path.join(out, "PREDEFINED.DAT"), "V1\n" + source, predefined + left_out)
    # A template stores a zone's place in the list: the metre zones of a whole scale denominator
    # keep the places they always had, the other metre zones follow, then the feet zones.
    spheroid = datum_spheroids[datum_ids[6269]] if 6269 in datum_ids else 24
    zone_lines = []
    for _, zone, ptype, values, unit in sorted(zones, key=lambda z: z[0]):
        line = (state_plane_line(len(zone_lines) + 1, zone, spheroid, ptype, values, unit)
                if len(zone_lines) < 999 else None)
        if line:
            zone_lines.append(line)
    write(os.path.join(out, "STATEPLANE.DAT"), "V3\n" + source, zone_lines)
    write(os.path.join(out, "DATUMSHIFTS.DAT"), SHIFT_HEADER + source + "V1\n", shift_lines)


if __name__ == "__main__":
    main()
