#!/usr/bin/env bash
# Checks that the C++ sources are formatted as .clang-format says, with clang-format 14; or formats them.
#   tools/check_format.sh        names each file that formatting would change, with the change; fails if any
#   tools/check_format.sh --fix  formats those files in place
# The files are the tracked *.cpp and *.h of the checkout (outside a git checkout: those below the source
# folders). CLANG_FORMAT names another clang-format 14 binary.
set -euo pipefail
cd "$(dirname "$0")/.."
say() { echo "check_format.sh: $*" >&2; }

fix=false
case "${1:-}" in
  --fix) fix=true ;;
  "") ;;
  *) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
esac

clang_format=${CLANG_FORMAT:-}
if [ -z "$clang_format" ]; then
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null; then clang_format=$candidate; break; fi
  done
fi
[ -n "$clang_format" ] || { say "no clang-format 14 (Debian: apt-get install clang-format-14)"; exit 1; }
# Other versions lay out some constructs differently: the check would disagree with a formatted tree.
"$clang_format" --version | grep -q 'version 14\.' ||
  { say "$clang_format is not clang-format 14: $("$clang_format" --version)"; exit 1; }

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find calculator fuzz library tools -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
fi

if $fix; then
  "$clang_format" -i --style=file "${files[@]}"
  say "formatted ${#files[@]} files"
  exit 0
fi

unformatted=0
for f in "${files[@]}"; do
  if ! "$clang_format" --style=file "$f" | cmp -s - "$f"; then
    unformatted=$((unformatted + 1))
    echo "--- $f is not formatted; tools/check_format.sh --fix would change it so:"
    "$clang_format" --style=file "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" - | head -n 40 || true
  fi
done
if [ "$unformatted" -gt 0 ]; then
  say "$unformatted of ${#files[@]} files are not formatted; run tools/check_format.sh --fix"
  exit 1
fi
say "all ${#files[@]} files are formatted"
