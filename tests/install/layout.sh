#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands where: the program alone in
# bin/, its help under share/stempelix/, the menu entry, the theme icons at their sizes, the
# software centre entry and both manual pages. Where the desktop and AppStream validators and
# man are installed they judge the installed files.
set -u
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "cmake --install failed"; exit 1; }
cd "$prefix"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

id=org.stempelix.Stempelix
desktop=share/applications/$id.desktop
metainfo=share/metainfo/$id.metainfo.xml
for f in bin/Stempelix share/stempelix/Stempelix.HLP "$desktop" "$metainfo" \
         share/icons/hicolor/scalable/apps/stempelix.svg \
         share/man/man1/stempelix.1.gz share/man/de/man1/stempelix.1.gz share/doc/stempelix/copyright; do
  [ -f "$f" ] || fail "missing $f"
done
[ -x bin/Stempelix ] || fail "bin/Stempelix is not executable"
[ "$(LC_ALL=C ls bin | tr '\n' ' ')" = "Stempelix stempelix " ] || fail "bin/ holds more than the program and its lower-case name: $(ls bin | tr '\n' ' ')"
[ "$(readlink bin/stempelix)" = Stempelix ] || fail "bin/stempelix is no link to Stempelix"

# Each theme icon is a PNG of the size its directory names (width and height from the IHDR chunk).
for size in 16 24 32 48 64 128 256; do
  png=share/icons/hicolor/${size}x${size}/apps/stempelix.png
  [ -f "$png" ] || { fail "missing $png"; continue; }
  read -r w3 w2 w1 w0 h3 h2 h1 h0 < <(od -An -tu1 -j16 -N8 "$png")
  w=$(( (w3 << 24) | (w2 << 16) | (w1 << 8) | w0 )); h=$(( (h3 << 24) | (h2 << 16) | (h1 << 8) | h0 ))
  [ "$w" -eq "$size" ] && [ "$h" -eq "$size" ] || fail "$png is ${w}x${h}"
done

# The menu entry: German name and comment, started with the chosen files or folder, the icon by its theme name,
# the window's class.
if [ -f "$desktop" ]; then
  for line in "Name=Stempelix" "Comment=Setzt Datum und Uhrzeit der letzten Änderung von Dateien" \
              "Exec=Stempelix %F" "TryExec=Stempelix" "Icon=stempelix" "Categories=Utility;" "StartupWMClass=Stempelix" "Type=Application"; do
    grep -qxF "$line" "$desktop" || fail "$desktop lacks the line $line"
  done
  if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$desktop" 2>&1); rc=$?
    [ "$rc" -eq 0 ] && [ -z "$out" ] || fail "desktop-file-validate: $out"
  else
    echo "desktop-file-validate is not installed: not run"
  fi
fi

# The software centre entry names the menu entry it belongs to and validates offline.
if [ -f "$metainfo" ]; then
  grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "$metainfo names another menu entry"
  if command -v appstreamcli >/dev/null; then
    out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
  else
    echo "appstreamcli is not installed: not run"
  fi
fi

# Both manual pages render without a warning, each in its own language.
if command -v man >/dev/null; then
  for page in "share/man/man1/stempelix.1.gz NAME" "share/man/de/man1/stempelix.1.gz BEZEICHNUNG"; do
    set -- $page
    [ -f "$1" ] || continue
    warnings=$( { LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$1" > "$prefix/page.txt"; } 2>&1 )
    [ -z "$warnings" ] || fail "man -l $1 warns: $warnings"
    grep -q "^$2" "$prefix/page.txt" && grep -q "STEMPELIX(1)" "$prefix/page.txt" || fail "man -l $1 shows no $2 section"
  done
else
  echo "man is not installed: not run"
fi

[ "$failed" -eq 0 ] && echo "the installed layout is as expected"
exit "$failed"
