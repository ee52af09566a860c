#!/usr/bin/env bash
# Installs what is missing, builds TAVO with its tests and runs every test. The tests that need
# a real X server get an Xvfb of their own when no display is given.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh" --tests
"$here/scripts/build.sh"
cd "$here/build"

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  source "$here/scripts/xvfb.sh"
  start_xvfb || exit 1
fi
ctest --output-on-failure -j2 "$@"
