#!/bin/sh
# Writes the WKT 1 samples the WKT tree tests read back, one text per line, from PROJ's
# projinfo (PROJ 9.1.1, EPSG v10.076 in proj.db). Run once from this folder; the results are kept.
codes="4326 4258 4807 4277 32631 32731 27700 2100 3395 3857 3994 2154 3035 2056 3413 5714 5703 7405 5972 9518"
for dialect in WKT1_GDAL WKT1_ESRI; do
    out=$(echo "$dialect" | tr 'A-Z' 'a-z').txt
    : > "$out"
    for code in $codes; do
        projinfo "EPSG:$code" -o "$dialect" --single-line -q 2>/dev/null | grep . >> "$out"
    done
done
