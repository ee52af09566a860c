#!/usr/bin/env bash
# Installs what is missing, builds TAVO and starts it, with an optional file to open.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
"$here/scripts/build.sh" --target tavo
exec "$here/build/tavo" "$@"
