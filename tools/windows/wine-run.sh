#!/usr/bin/env bash
# Runs a Windows program under Wine with the given folders on its DLL search path: the cross
# build's test runner (CMAKE_CROSSCOMPILING_EMULATOR). WINEPREFIX and TOLVANE_WIN_DLL_DIRS (Linux
# folders, separated by colons: the Qt DLLs, the MinGW runtime, the Quorril DLL) come from the
# caller, tools/windows/test.sh.
#   wine-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail
: "${WINEPREFIX:?wine-run.sh: WINEPREFIX is not set}"
: "${TOLVANE_WIN_DLL_DIRS:?wine-run.sh: TOLVANE_WIN_DLL_DIRS is not set}"
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
path=
IFS=: read -r -a dirs <<<"$TOLVANE_WIN_DLL_DIRS"
# Wine shows the Linux root as drive Z:.
for d in "${dirs[@]}"; do path+="${path:+;}Z:${d//\//\\}"; done
export WINEPATH=$path
# Wine's own background processes (services, explorer), started by whichever program comes first,
# inherit its output: writing it to a file instead of the caller's pipe lets a test runner that reads
# the pipe see the end of the program when the program ends.
log=$(mktemp "${TMPDIR:-/tmp}/tolvane-wine-run.XXXXXX")
status=0
wine "$@" </dev/null >"$log" 2>&1 || status=$?
cat "$log"
rm -f "$log"
exit "$status"
