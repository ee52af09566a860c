#!/usr/bin/env bash
# Builds and installs the Debian package, then lets two ordinary users work with the installed
# TAVO on an X server of their own: each opens first.cpp, ticks a setting, adds a word and writes
# the launcher. Checks that every file went to that user's folders and that /opt/tavo is unchanged.
# It installs a package and adds users: run it on a throwaway system, as root, for example
#   ../shared/tools/fresh-machine-check.sh ./scripts/check-package.sh
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
[ "$(id -u)" -eq 0 ] || { echo "run as root on a throwaway system" >&2; exit 2; }

"$here/scripts/deps.sh" --tests
"$here/scripts/package.sh"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$here"/tavo_*_amd64.deb >/dev/null
# A system made in a private folder (a chroot) may keep its root folder closed to other users.
[ "$(stat -c %a /)" = 700 ] && chmod 755 /

fingerprint() { find /opt/tavo -printf '%p %m %U %s\n' | sort; sha256sum /opt/tavo/* ; }
before="$(fingerprint)"

# What one pupil does, run as that pupil: $1 the word to add, $2 the settings check box
# ("2" for GTK+ 2.x, "3" for GTK+ 3.x).
pupil_session() {
  set -euo pipefail
  word="$1" box="$2"
  source "$here/scripts/xvfb.sh"
  start_xvfb
  trap 'kill $tavo $xvfb_pid 2>/dev/null || true' EXIT
  cd "$HOME"
  tavo & tavo=$!
  xdotool search --sync --onlyvisible --name 'Школьный редактор' >/dev/null
  sleep 1
  # A menu command: open "Файл" with the mouse, walk right to the menu, down to the item.
  menu() {
    xdotool mousemove 25 8 click 1
    sleep 0.4
    local k
    for ((k = 0; k < $1; k++)); do xdotool key Right; done
    [ "$1" -gt 0 ] || xdotool key Down
    for ((k = 1; k < $2; k++)); do xdotool key Down; done
    xdotool key Return
    sleep 0.6
  }
  # Clicks at x,y inside the named window.
  click_in() {
    local w x y
    w=$(xdotool search --sync --onlyvisible --name "$1" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$w")"
    xdotool mousemove $((X + $2)) $((Y + $3)) click 1
    sleep 0.4
  }
  menu 0 1                                   # Файл → first.cpp
  menu 4 1                                   # Сервис → Настройка
  if [ "$box" = 2 ]; then click_in 'Настройки' 244 179; else click_in 'Настройки' 244 207; fi
  click_in 'Настройки' 245 352               # Сохранить
  menu 4 2                                   # Сервис → Список ключевых слов
  click_in 'Список ключевых слов' 577 21     # the word field
  xdotool type --delay 30 "$word"
  click_in 'Список ключевых слов' 621 56     # Добавить
  click_in 'Список ключевых слов' 621 216    # Сохранить
  click_in 'Список ключевых слов' 621 256    # Выход
  menu 4 3                                   # Сервис → Создать ярлык для запуска
}
export -f pupil_session
export here

fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; fail=1; fi; }
for who in pupil1:slovo1:3 pupil2:slovo2:2; do
  IFS=: read -r user word box <<<"$who"
  id "$user" >/dev/null 2>&1 || useradd -m -s /bin/bash "$user"
  home="/home/$user"
  runuser -u "$user" -- env -u DISPLAY -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME \
    -u XDG_RUNTIME_DIR HOME="$home" USER="$user" LOGNAME="$user" QT_QPA_PLATFORM=xcb \
    bash -c "pupil_session $word $box"
  check "$user: first.cpp in the pupil's data folder" "[ -s $home/.local/share/tavo/first.cpp ]"
  check "$user: the setting in the pupil's gcc.ini" "grep -qx 'gtk_index=$((box - 1))' $home/.config/tavo/gcc.ini"
  check "$user: the word in the pupil's word list" "grep -qx $word $home/.config/tavo/key_ccpp.ini"
  check "$user: the list started from the program's" "grep -qx while $home/.config/tavo/key_ccpp.ini"
  check "$user: the launcher in the pupil's menu" \
    "grep -qx Exec=/opt/tavo/tavo $home/.local/share/applications/TAVO.desktop"
done
check "each pupil keeps their own words" "! grep -qx slovo2 /home/pupil1/.config/tavo/key_ccpp.ini"
check "/opt/tavo is unchanged" '[ "$(fingerprint)" = "$before" ]'
[ $fail -eq 0 ] && echo "package check: PASS" || { echo "package check: FAIL"; exit 1; }
