#!/usr/bin/env bash
# Checks the program's command line and its start without a display, as a user meets them in a terminal:
# --help and --version answer without a window (also where there is no display), an unknown option, a --lang that
# names no language or an argument is refused with a message and status 1 (before the display is looked for), Qt's
# own options still work, and a start without a reachable display ends with one line and status 1, never with Qt's
# abort. The texts, Qt's own among them, are in the window's language: English where the environment's first
# language is English, Russian under a Russian or the C locale, as --lang ru|en chooses.
#
#   check_command_line.sh PROGRAM VERSION
set -euo pipefail
program=$1
version=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-cli.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
failures=0

# A local X display number that has no server here.
free_display=90
while [ -e "/tmp/.X11-unix/X$free_display" ]; do free_display=$((free_display + 1)); done

en=LANG=en_US.UTF-8
no_display_line="tolvane: не найден дисплей: задайте DISPLAY или WAYLAND_DISPLAY (или QT_QPA_PLATFORM=offscreen для невидимого окна) / no display found: set DISPLAY or WAYLAND_DISPLAY (or QT_QPA_PLATFORM=offscreen for a window nobody sees)"

# Each case: what it shows | the environment (beyond an empty one) | the arguments | the status | a line that standard
# output must hold (empty: none) | a line that standard error must be exactly (empty: not checked) or ~TEXT to hold.
# Status 124 means the program was still running after 5 s (then ended by SIGTERM), its window open.
cases=(
  "no display at all|-|-|1||$no_display_line"
  "DISPLAY names a local display without a server|DISPLAY=:$free_display|-|1||$no_display_line"
  "DISPLAY names a screen of such a display|DISPLAY=unix:$free_display.0|-|1||$no_display_line"
  "WAYLAND_DISPLAY names no socket|WAYLAND_DISPLAY=wayland-90 XDG_RUNTIME_DIR=$work/runtime|-|1||$no_display_line"
  "DISPLAY is no display name|DISPLAY=nonsense|-|1||$no_display_line"
  "--version without a display|-|--version|0|tolvane $version|"
  "-v without a display|-|-v|0|tolvane $version|"
  "--help without a display|$en|--help|0|  -v, --version      Displays version information.|"
  "--version offscreen|QT_QPA_PLATFORM=offscreen|--version|0|tolvane $version|"
  "--help offscreen|$en QT_QPA_PLATFORM=offscreen|--help|0|  -h, --help         Displays help on commandline options.|"
  "--help-all lists Qt's options|$en QT_QPA_PLATFORM=offscreen|--help-all|0|  --platform <platformName[:options]>  QPA plugin. See QGuiApplication|"
  "--help in Russian under the C locale|-|--help|0|  -v, --version  Показать сведения о версии.|"
  "--help in Russian under a Russian locale|LANG=ru_RU.UTF-8 QT_QPA_PLATFORM=offscreen|--help|0|  -v, --version  Показать сведения о версии.|"
  "--lang ru over an English desktop|$en|--lang ru --help|0|Параметры:|"
  "--lang=en over the C locale|QT_QPA_PLATFORM=offscreen|--lang=en --help|0|Options:|"
  "LANGUAGE's first language beside a real locale|LANG=ru_RU.UTF-8 LANGUAGE=en_GB:ru|--help|0|Options:|"
  "a C locale with a modifier ignores LANGUAGE|LC_ALL=C@euro LANGUAGE=en_US|--help|0|  -v, --version  Показать сведения о версии.|"
  "LC_ALL goes before LANG|LANG=C LC_ALL=en_US.UTF-8|--help|0|Options:|"
  "LC_MESSAGES goes before LANG|LANG=en_US.UTF-8 LC_MESSAGES=ru_RU.UTF-8|--help|0|Параметры:|"
  "--lang names no language|$en QT_QPA_PLATFORM=offscreen|--lang de|1||tolvane: --lang: there is no language 'de'; use ru or en (see tolvane --help)"
  "--lang names no language, in Russian, without a display|-|--lang=EN|1||tolvane: --lang: языка «EN» нет; укажите ru или en (см. tolvane --help)"
  "--lang without its value|$en|--lang|1||tolvane: Missing value after '--lang'."
  "an unknown option|$en QT_QPA_PLATFORM=offscreen|--bogus|1||tolvane: Unknown option 'bogus'."
  "an unknown option in Russian|QT_QPA_PLATFORM=offscreen|--bogus|1||tolvane: Неизвестный параметр «bogus»."
  "an argument|$en QT_QPA_PLATFORM=offscreen|matrix.txt|1||tolvane: unexpected argument 'matrix.txt'; the program takes no arguments (see tolvane --help)"
  "an argument in Russian|QT_QPA_PLATFORM=offscreen|matrix.txt|1||tolvane: лишний аргумент «matrix.txt»: программа не принимает аргументов (см. tolvane --help)"
  "an unknown option without a display is reported as such|$en|--bogus|1||tolvane: Unknown option 'bogus'."
  "so is an argument|$en DISPLAY=:$free_display|-style=fusion matrix.txt|1||tolvane: unexpected argument 'matrix.txt'; the program takes no arguments (see tolvane --help)"
  "Qt's options without a display still end in the no-display line|-|-style fusion --reverse -qwindowtitle=T|1||$no_display_line"
  "no display in English|$en|-|1||tolvane: no display found: set DISPLAY or WAYLAND_DISPLAY (or QT_QPA_PLATFORM=offscreen for a window nobody sees)"
  "a wrong option goes before --version|$en|--version --bogus|1||tolvane: Unknown option 'bogus'."
  "Qt's -style and -reverse are Qt's|QT_QPA_PLATFORM=offscreen|-style fusion -reverse --version|0|tolvane $version|"
  "offscreen opens the window without a display|QT_QPA_PLATFORM=offscreen|-|124||"
  "minimal opens it too|QT_QPA_PLATFORM=minimal|-|124||"
  "-platform offscreen is an explicit choice as well|-|-platform offscreen|124||"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r what environment arguments expected out_line err_line <<<"$entry"
  [ "$environment" = - ] && environment=
  [ "$arguments" = - ] && arguments=
  status=0
  # shellcheck disable=SC2086  # the environment and the arguments are words
  env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work/runtime" ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} \
    ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} $environment \
    timeout 5 "$program" $arguments >"$work/out" 2>"$work/err" </dev/null || status=$?
  problem=
  if [ "$status" -ne "$expected" ]; then
    problem="status $status, expected $expected"
  elif [ -n "$out_line" ] && ! grep -qxF -- "$out_line" "$work/out"; then
    problem="standard output lacks the line: $out_line"
  elif [ -n "$err_line" ] && [ "$(grep -v '^QStandardPaths:' "$work/err")" != "$err_line" ]; then
    problem="standard error is not exactly: $err_line"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL: $what ($environment $program $arguments): $problem" >&2
    sed 's/^/  stdout: /' "$work/out" >&2
    sed 's/^/  stderr: /' "$work/err" >&2
    failures=$((failures + 1))
  fi
done

[ "$failures" -eq 0 ] || { echo "check_command_line.sh: $failures of ${#cases[@]} cases failed" >&2; exit 1; }
echo "check_command_line.sh: the command line behaves as documented"
