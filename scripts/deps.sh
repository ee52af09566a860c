#!/usr/bin/env bash
# Installs the Debian 12 packages that TAVO needs to build and run, when any is missing; with
# --tests also those of its tests, with --package those that build and check the Debian package.
set -euo pipefail
# xterm is the terminal of last resort; xfonts-base gives it the Cyrillic glyphs of our messages.
# gcc-12-locales and a Russian UTF-8 locale (from locales) let the compiler speak Russian.
packages=(g++ cmake ninja-build qt6-base-dev libqscintilla2-qt6-dev qt6-translations-l10n libqt6svg6
          fonts-liberation gcc binutils bash pkg-config xterm xfonts-base gcc-12-locales locales)
for option in "$@"; do
  case "$option" in
    # An X server and its tools for the end-to-end tests; gnome-terminal and a session bus for
    # the test of a terminal that hands its windows to a server; the accessibility bus and a
    # Python client of it for the screen-reader tests.
    --tests) packages+=(xvfb xauth xdotool x11-utils gnome-terminal dbus-daemon dbus-bin at-spi2-core
                        python3 python3-gi python3-pyatspi gir1.2-atspi-2.0) ;;
    --package) packages+=(dpkg-dev file lintian) ;;
    *) echo "deps.sh: unknown option $option" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The compiler's Russian messages need the locale itself, which Debian builds only on request.
if ! locale -a 2>/dev/null | grep -qiE '^ru_RU\.utf-?8$'; then
  echo "Making the locale ru_RU.UTF-8"
  $sudo localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi
