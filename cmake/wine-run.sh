#!/usr/bin/env bash
# Runs a Windows program under Wine without a display: the test emulator of the mingw-w64 build.
# WINEPREFIX comes from the caller (scripts/test-windows.sh keeps one warm server per prefix).
# STEMPELIX_WINE_DLL_DIRS: host folders (":"-separated) where the program's DLLs lie.
export WINEDEBUG="${WINEDEBUG:--all}"
export DISPLAY=
# No prompts to install Wine's .NET and HTML engines.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
if [ -n "${STEMPELIX_WINE_DLL_DIRS:-}" ]; then
  IFS=: read -ra dll_dirs <<<"$STEMPELIX_WINE_DLL_DIRS"
  for dir in "${dll_dirs[@]}"; do
    # Wine's drive Z: is the host's root.
    WINEPATH="${WINEPATH:+$WINEPATH;}Z:${dir//\//\\}"
  done
  export WINEPATH
fi
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
exec "$wine" "$@"
