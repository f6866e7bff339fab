#!/usr/bin/env bash
# Builds the Debian packages tolvane, libquorril1 and libquorril-dev with dpkg-buildpackage from a copy of the
# checkout under OUTDIR (so that the checkout gets no build files), then checks them: lintian must report no
# error and no warning, and check_debs.sh looks at their files, fields and a start of the program.
#
#   build_debs.sh OUTDIR [JOBS]
# Leaves OUTDIR/{tolvane,libquorril1,libquorril-dev}_<version>_<arch>.deb, with the .buildinfo, the .changes
# and the build log beside them.
set -euo pipefail
out=$1
jobs=${2:-$(nproc)}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)

rm -rf "$out"
copy=$out/tolvane-$version
mkdir -p "$copy"
out=$(cd "$out" && pwd)
tar -C "$source_dir" --exclude=./build --exclude=./.git --exclude='./obj-*' -cf - . | tar -C "$copy" -xf -

echo "build_debs.sh: dpkg-buildpackage in $copy (log: $out/build.log)"
if ! (cd "$copy" && dpkg-buildpackage -b -us -uc -j"$jobs") >"$out/build.log" 2>&1; then
  tail -n 60 "$out/build.log" >&2
  echo "build_debs.sh: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
fi
rm -rf "$copy"

debs=()
for package in tolvane libquorril1 libquorril-dev; do
  debs+=("$out/${package}_${version}_${arch}.deb")
  [ -f "${debs[-1]}" ] || { echo "build_debs.sh: dpkg-buildpackage made no ${debs[-1]##*/}" >&2; exit 1; }
done

# Errors and warnings fail the build; the informational tags are shown (the README says why each is left).
echo "build_debs.sh: lintian"
lintian --display-info --fail-on error,warning --tag-display-limit 0 "${debs[@]}" ||
  { echo "build_debs.sh: lintian reports errors or warnings" >&2; exit 1; }

"$source_dir/packaging/check_debs.sh" --version "$version" "${debs[@]}"
ls -1 "${debs[@]}"
