#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  libboost1.81-dev
  libsqlite3-dev libjsoncpp-dev libexpat1-dev
  qt6-base-dev libqt6svg6 libgl-dev fonts-dejavu-core fonts-liberation2 poppler-utils
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  tzdata python3 mold python3-ezdxf
  clang-format  # the layout check (scripts/check-format.py): clang-format 14
  libgeographiclib-dev geographiclib-tools libproj-dev proj-bin proj-data
  libgmp-dev libmpfr-dev  # for CGAL, the Delaunay peer that cmake/Cgal.cmake unpacks without installing
  python3-numpy  # for SciPy, the spline oracle that cmake/Scipy.cmake unpacks without installing, and the DXF conformance test
  # Peer of the DXF benchmark and counter of the DXF conformance test: GDAL's OGR DXF driver through its Python binding (libgdal-dev
  # cannot be installed beside libboost1.81-dev: it pulls in Boost 1.74).
  python3-gdal
  python3-gsw  # TEOS-10, the oracle of depths from pressure in the sound-velocity import
  python3-shapely  # areas and extents of imported outlines, the oracle of the outline import test
)

# `deps.sh clang`: also clang 16 with its sanitizer and libFuzzer run times (scripts/fuzz,
# scripts/check-sources.py).
if [[ "${1:-}" == "clang" ]]; then
  PACKAGES+=(clang-16 libclang-rt-16-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq >/dev/null
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
