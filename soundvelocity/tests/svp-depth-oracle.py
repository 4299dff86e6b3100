#!/usr/bin/python3
"""Depths of pressures in a cast by the UNESCO 1983 formula (Fofonoff and Millard) with the
geopotential anomaly of EOS-80 (UNESCO 1981), and by TEOS-10 (gsw) with its dynamic height.

Input (stdin): casts parted by blank lines; a cast is a line "lat <degrees>", then one line
"<pressure dbar> <temperature ITS-90> <practical salinity>" per sample, pressures rising.
Output: per sample "<unesco depth m> <gsw depth m>", a blank line after each cast.
Exits 77 when gsw or numpy is missing."""
import math
import sys

try:
    import gsw
    import numpy as np
except ImportError:
    sys.exit(77)


def rho_eos80(s, t68, p_bar):
    """Density of sea water, UNESCO 1981 (Millero and Poisson), pressure in bar."""
    s15 = s * math.sqrt(s) if s > 0 else 0.0
    rw = (999.842594 + 6.793952e-2 * t68 - 9.095290e-3 * t68**2 + 1.001685e-4 * t68**3
          - 1.120083e-6 * t68**4 + 6.536332e-9 * t68**5)
    a = 8.24493e-1 - 4.0899e-3 * t68 + 7.6438e-5 * t68**2 - 8.2467e-7 * t68**3 + 5.3875e-9 * t68**4
    b = -5.72466e-3 + 1.0227e-4 * t68 - 1.6546e-6 * t68**2
    rho0 = rw + a * s + b * s15 + 4.8314e-4 * s * s
    kw = 19652.21 + 148.4206 * t68 - 2.327105 * t68**2 + 1.360477e-2 * t68**3 - 5.155288e-5 * t68**4
    k0 = (kw + s * (54.6746 - 0.603459 * t68 + 1.09987e-2 * t68**2 - 6.1670e-5 * t68**3)
          + s15 * (7.944e-2 + 1.6483e-2 * t68 - 5.3009e-4 * t68**2))
    aw = 3.239908 + 1.43713e-3 * t68 + 1.16092e-4 * t68**2 - 5.77905e-7 * t68**3
    a1 = aw + s * (2.2838e-3 - 1.0981e-5 * t68 - 1.6078e-6 * t68**2) + 1.91075e-4 * s15
    bw = 8.50935e-5 - 6.12293e-6 * t68 + 5.2787e-8 * t68**2
    b1 = bw + s * (-9.9348e-7 + 2.0816e-8 * t68 + 9.1697e-10 * t68**2)
    k = k0 + a1 * p_bar + b1 * p_bar * p_bar
    return rho0 / (1.0 - p_bar / k)


def svan(s, t68, p_bar):
    return 1.0 / rho_eos80(s, t68, p_bar) - 1.0 / rho_eos80(35.0, 0.0, p_bar)


def unesco_depths(lat, rows):
    x = math.sin(math.radians(lat)) ** 2
    g0 = 9.780318 * (1.0 + (5.2788e-3 + 2.36e-5 * x) * x)
    depths = []
    anomaly = 0.0  # J/kg, from the surface with the first sample's water
    p_prev, d_prev = 0.0, svan(rows[0][2], 1.00024 * rows[0][1], 0.0)
    for p, t, s in rows:
        d = svan(s, 1.00024 * t, p / 10.0)
        anomaly += (p - p_prev) * 1e4 * (d + d_prev) / 2.0
        p_prev, d_prev = p, d
        z = ((((-1.82e-15 * p + 2.279e-10) * p - 2.2512e-5) * p + 9.72659) * p) / (g0 + 1.092e-6 * p)
        depths.append(z + anomaly / 9.8)
    return depths


def gsw_depths(lat, rows):
    p = np.array([r[0] for r in rows])
    t = np.array([r[1] for r in rows])
    sp = np.array([r[2] for r in rows])
    sa = gsw.SA_from_SP(sp, p, 0.0, lat)
    ct = gsw.CT_from_t(sa, t, p)
    # From the surface, with the first sample's water above it.
    if p[0] > 0:
        p, sa, ct = np.insert(p, 0, 0.0), np.insert(sa, 0, sa[0]), np.insert(ct, 0, ct[0])
        dyn = gsw.geo_strf_dyn_height(sa, ct, p, p_ref=0.0)[1:]
        p = p[1:]
    else:
        dyn = gsw.geo_strf_dyn_height(sa, ct, p, p_ref=0.0)
    return list(-gsw.z_from_p(p, lat, dyn))


def main():
    casts, lat, rows = [], None, []
    for line in sys.stdin.read().splitlines() + [""]:
        parts = line.split()
        if not parts:
            if rows:
                casts.append((lat, rows))
            rows = []
        elif parts[0] == "lat":
            lat = float(parts[1])
        else:
            rows.append(tuple(float(v) for v in parts))
    for lat, rows in casts:
        for u, g in zip(unesco_depths(lat, rows), gsw_depths(lat, rows)):
            print("%.6f %.6f" % (u, g))
        print()


main()
