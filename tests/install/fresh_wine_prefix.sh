# Sourced by the Wine tests: a directory of the test's own ($work) holding a fresh prefix, the
# wine and wineserver to run, and a clean-up at exit that stops the program ($app), Wine and the
# private Xvfb ($xvfb) and removes the directory.
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export TZ=Europe/Berlin
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
xvfb="" app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  "$wineserver" -k >/dev/null 2>&1
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
