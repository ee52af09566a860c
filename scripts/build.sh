#!/usr/bin/env bash
# Configures and builds TAVO and its tests into build/ (BUILD_TYPE picks the CMake build type).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build "$@"
