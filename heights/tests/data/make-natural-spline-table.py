#!/usr/bin/env python3
"""Writes natural-spline-scipy.txt, the independent oracle of the natural cubic spline
of the grid kernels: SciPy's CubicSpline with natural end conditions through random
nodes at unit spacing, evaluated inside the node range.

Run from this folder: python3 make-natural-spline-table.py > natural-spline-scipy.txt
An argument replaces the seed of the random nodes (the grid-kernel tests run it with
fresh seeds). Each data line: n, the n node values, then pairs of position (node units)
and value.
"""
import random
import sys

import numpy
import scipy
from scipy.interpolate import CubicSpline


def main():
    rng = random.Random(int(sys.argv[1]) if len(sys.argv) > 1 else 20261217)
    print(f"# scipy {scipy.__version__} CubicSpline(bc_type='natural'), unit node spacing")
    print("# n y[0..n-1] then (x value) pairs, x in node units from y[0]")
    for n in (3, 4, 5, 7, 9, 16):
        for _ in range(3):
            y = [rng.uniform(-50.0, 50.0) for _ in range(n)]
            spline = CubicSpline(numpy.arange(n, dtype=float), y, bc_type="natural")
            xs = [rng.uniform(0.0, n - 1.0) for _ in range(8)] + [0.0, n - 1.0, (n - 1) / 2.0]
            fields = [str(n)] + [repr(v) for v in y]
            for x in xs:
                fields += [repr(x), repr(float(spline(x)))]
            print(" ".join(fields))


if __name__ == "__main__":
    main()
