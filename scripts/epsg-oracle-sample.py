#!/usr/bin/env python3
"""Writes the oracle sample of the EPSG tests: for about 500 systems spread over every kind and
conversion method, PROJ's own WKT 1 (projinfo -o WKT1_GDAL). Run by hand when PROJ changes:
  scripts/epsg-oracle-sample.py build/dev/data/EPSGGeodeticDataset.db > geodesy-lib/tests/data/epsg_oracle_wkt1.txt
"""
import sqlite3
import subprocess
import sys

db = sqlite3.connect(sys.argv[1])
rows = db.execute("""
  SELECT code FROM (
    SELECT c.coord_ref_sys_code AS code,
           ROW_NUMBER() OVER (PARTITION BY c.coord_ref_sys_kind, o.coord_op_method_code ORDER BY c.coord_ref_sys_code) AS n,
           COUNT(*) OVER (PARTITION BY c.coord_ref_sys_kind, o.coord_op_method_code) AS total
    FROM epsg_coordinatereferencesystem c
    LEFT JOIN epsg_coordoperation o ON o.coord_op_code = c.projection_conv_code
    WHERE c.deprecated = 0 AND c.coord_ref_sys_kind IN ('geographic 2D', 'projected', 'vertical', 'compound'))
  WHERE n % MAX(1, total / 40) = 0 OR total <= 12
  ORDER BY code""").fetchall()
codes = [r[0] for r in rows]
step = max(1, len(codes) // 500)
for code in codes[::step][:500]:
    out = subprocess.run(["projinfo", "-o", "WKT1_GDAL", "--single-line", "-q", f"EPSG:{code}"],
                         capture_output=True, text=True)
    wkt = out.stdout.strip()
    if out.returncode == 0 and wkt:
        print(f"{code}|{wkt}")
