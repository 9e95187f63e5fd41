# Sourced by the tests that need a display: starts a private Xvfb that picks its own free display
# number and says which (-displayfd), exports DISPLAY for it and stops it when the shell exits.
# Needs $work, a directory of the test's own. Optional argument: the screen's size (WxHxD).
start_private_xvfb() {
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; return 1; }
  local fifo=$work/xvfb-display
  mkfifo "$fifo"
  # Xvfb finds a free number by binding one display's sockets after another; two that start at
  # once can take the same number's sockets from each other, leaving one unreachable. So the tests
  # start their servers one at a time (a lock on /tmp itself, which needs no file of its own).
  local lock
  exec {lock}</tmp
  flock "$lock"
  Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp 3>"$fifo" {lock}<&- >/dev/null 2>&1 & xvfb=$!
  local n
  read -r n < "$fifo" || n=""
  flock -u "$lock"
  exec {lock}<&-
  rm -f "$fifo"
  [ -n "$n" ] || { echo "Xvfb did not start"; return 1; }
  export DISPLAY=":$n"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}
