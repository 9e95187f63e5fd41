#!/usr/bin/env bash
# Runs a Windows program under Wine without a display: the test emulator of the mingw-w64 build.
# WINEPREFIX comes from the caller (scripts/test-windows.sh keeps one warm server per prefix).
export WINEDEBUG="${WINEDEBUG:--all}"
export DISPLAY=
# No prompts to install Wine's .NET and HTML engines.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
exec "$wine" "$@"
