# Sourced by the scripts that need an X server. start_xvfb asks Xvfb itself for a free display
# (-displayfd), exports DISPLAY, sets xvfb_pid and waits until the server answers; it returns 1
# with a message on standard error when no server could be started.
start_xvfb() {
  local fifo display=""
  fifo="$(mktemp -u /tmp/tavo-xvfb.XXXXXX)"
  mkfifo -m 600 "$fifo" || return 1
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -noreset -nolisten tcp 9>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  # The server writes its display number to the pipe once it listens; a server that dies
  # closes the pipe, so the read ends either way (the timeout covers a server that hangs).
  read -r -t 20 display <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "Xvfb did not start: no X server for the tests that need one" >&2
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    return 1
  fi
  export DISPLAY=":$display"
  wait_for_display || { echo "Xvfb on $DISPLAY does not answer" >&2; return 1; }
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
