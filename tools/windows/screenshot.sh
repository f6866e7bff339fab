#!/usr/bin/env bash
# Makes docs/screenshot-windows.png: the Windows build from the portable zip, unpacked into a
# scratch folder, under Wine (in a scratch prefix) with Qt's Windows platform, driven as
# tools/screenshot.sh drives the Linux program.
#   tools/windows/screenshot.sh [OUTPUT.png]
set -euo pipefail
source "$(dirname "$0")/common.sh"
output=$(realpath -m "${1:-$root/docs/screenshot-windows.png}")
zip_file=$out/Tolvane-$version-win64.zip
[ -f "$zip_file" ] || { echo "screenshot.sh: no $zip_file; run ./build.sh windows first" >&2; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-shot.XXXXXX")
export WINEPREFIX=$scratch/prefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
cleanup() {
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' INT TERM
unzip -q "$zip_file" -d "$scratch"
timeout 300 wineboot -i >/dev/null 2>&1 || { echo "screenshot.sh: wineboot -i failed" >&2; exit 1; }
timeout 120 wineserver -w || true
"$root/tools/screenshot.sh" "$scratch/Tolvane-$version-win64/tolvane.exe" "$output"
