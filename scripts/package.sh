#!/usr/bin/env bash
# Builds the Debian package tavo_<version>_amd64.deb in the project's root and checks it with lintian.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh" --package
build="$here/build-package"
# Debian's own hardening flags, as a package built by Debian's tools would have them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVO_PACKAGE=ON -DCMAKE_INSTALL_PREFIX=/ \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" --target tavo
(cd "$build" && cpack -G DEB -B "$build/cpack" >/dev/null)
deb="$(ls "$build"/cpack/tavo_*_amd64.deb)"
cp "$deb" "$here/"
echo "Built $here/$(basename "$deb")"
# lintian reads the package as root would install it; its errors fail the build, warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$here/$(basename "$deb")"
