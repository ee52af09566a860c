# Sourced by the scripts that need an X server: start_xvfb FIRST LAST starts an Xvfb on the
# first free display in that range, exports DISPLAY, sets xvfb_pid and waits until it answers.
start_xvfb() {
  local n
  for n in $(seq "$1" "$2"); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    break
  done
  wait_for_display
}

# Waits up to ten seconds for the server in DISPLAY to answer.
wait_for_display() {
  local _
  for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
