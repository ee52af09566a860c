#!/usr/bin/env bash
# Installs the Debian 12 packages that TAVO needs to build, run and test, when any is missing.
set -euo pipefail
packages=(g++ cmake ninja-build qt6-base-dev libqscintilla2-qt6-dev qt6-translations-l10n libqt6svg6
          fonts-liberation gcc binutils bash pkg-config xterm xvfb xauth xdotool x11-utils
          dbus-daemon dbus-bin at-spi2-core python3 python3-gi python3-pyatspi gir1.2-atspi-2.0)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
