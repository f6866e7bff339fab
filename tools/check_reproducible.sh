#!/usr/bin/env bash
# Builds the Debian packages and the Windows zip and installer a second time, from a copy of the checkout in
# another folder, in another time zone and locale and with another umask, and compares them byte for byte with
# the first build's: build/package (./build.sh package) and build/windows (./build.sh windows), which the test
# command makes in its earlier phases. Equal files pass; for any other file both SHA-256 sums and diffoscope's
# report are printed, and the check fails.
#   tools/check_reproducible.sh [jobs]
# The second build is in build/reproducible/ (its log there too). It reuses the cached Qt for Windows and builds
# only what is shipped: the Windows tests are left out, which changes nothing that the zip or the installer holds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-${TOLVANE_JOBS:-$(nproc)}}
say() { echo "check_reproducible.sh: $*"; }
fail() { say "$*" >&2; exit 1; }

deb_version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
win_version=$(sed -n 's/^project(Tolvane VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
files=()
for package in tolvane libquorril1 libquorril-dev; do files+=("build/package/${package}_${deb_version}_${arch}.deb"); done
files+=("build/windows/Tolvane-$win_version-win64.zip" "build/windows/Tolvane-$win_version-win64-setup.exe")
for f in "${files[@]}"; do
  [ -f "$root/$f" ] || fail "$f is missing: build it first (./build.sh package, ./build.sh windows)"
done

# The Debian packages take their time from debian/changelog, the Windows build from the commit; the copy has no
# git history, so the commit's date is handed to it. A SOURCE_DATE_EPOCH given to this script goes to both.
win_epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null ||
  dpkg-parsechangelog -l "$root/debian/changelog" -S Timestamp)}

work=$root/build/reproducible
rm -rf "$work"
copy=$work/another-checkout/tolvane-source
mkdir -p "$copy"
tar -C "$root" --exclude=./build --exclude=./.git --exclude='./obj-*' -cf - . | tar -C "$copy" -xf -

# Another locale (Russian, compiled here from the C library's locale sources), another time zone (UTC+14, or
# UTC-12 where the first build already ran at +14) and another umask than this shell's.
locales=$work/locale
mkdir -p "$locales"
second_env=()
if localedef -i ru_RU -f UTF-8 "$locales/ru_RU.UTF-8" >/dev/null 2>&1 && [ -e "$locales/ru_RU.UTF-8/LC_CTYPE" ]; then
  second_env+=(LOCPATH="$locales" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 LANGUAGE=ru)
else
  say "warning: no ru_RU locale could be made (Debian's package locales has its sources); the second build runs in C.UTF-8"
  second_env+=(LANG=C.UTF-8 LC_ALL=C.UTF-8)
fi
if [ "$(date +%z)" = +1400 ]; then second_env+=(TZ=AAA+12); else second_env+=(TZ=AAA-14); fi
if [ "$(umask)" = 0077 ]; then second_umask=0002; else second_umask=0077; fi

say "second build in $copy: ${second_env[*]}, umask $second_umask (log: $work/second-build.log)"
if ! (
  umask "$second_umask"
  cd "$copy"
  env "${second_env[@]}" packaging/build_debs.sh build/package "$jobs"
  env "${second_env[@]}" SOURCE_DATE_EPOCH="$win_epoch" TOLVANE_WINDOWS_TESTS=OFF tools/windows/build-windows.sh "$jobs"
) >"$work/second-build.log" 2>&1; then
  tail -n 60 "$work/second-build.log" >&2
  fail "the second build failed; its whole log is $work/second-build.log"
fi

different=0
for f in "${files[@]}"; do
  first=$root/$f second=$copy/$f
  if cmp -s "$first" "$second"; then
    say "same bytes: $(sha256sum "$first" | cut -d' ' -f1)  ${f##*/}"
    continue
  fi
  different=$((different + 1))
  say "DIFFERENT: ${f##*/}"
  sha256sum "$first" "$second"
  if command -v diffoscope >/dev/null; then
    # A binary's report can run to millions of lines: the whole one goes to a file, its start is shown.
    report=$work/${f##*/}.diffoscope.txt
    diffoscope --no-progress --text "$report" "$first" "$second" >"$report.log" 2>&1 || true
    if [ -s "$report" ]; then
      head -n 300 "$report"
      say "(diffoscope's whole report, $(wc -l <"$report") lines: $report)"
    else
      cat "$report.log"
    fi
  else
    say "(diffoscope is not installed: the first differing bytes)"
    cmp -l "$first" "$second" | head -n 20 || true
  fi
done
[ "$different" -eq 0 ] || fail "$different of ${#files[@]} files differ between the two builds"
say "all ${#files[@]} files are the same in both builds"
