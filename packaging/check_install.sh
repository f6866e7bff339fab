#!/usr/bin/env bash
# Checks what users get from a build: `cmake --install` into an empty prefix yields exactly the expected files,
# the installed CMake package and pkg-config file build and run a consumer program, the desktop entry and the
# AppStream metadata validate and hold English texts with their Russian translations. (The Debian packages have
# their own check, check_debs.sh.)
#
#   check_install.sh --build-dir DIR --source-dir DIR --libdir lib --config CONFIG --cmake CMAKE
#                    --version 1.0.0 --appstream-id ID
# Registered as the CTest test "packaging"; the build directory must be fully built.
set -euo pipefail

while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build=$2 ;;
    --source-dir) source=$2 ;;
    --libdir) libdir=$2 ;;
    --config) config=$2 ;;
    --cmake) cmake=$2 ;;
    --version) version=$2 ;;
    --appstream-id) appstream_id=$2 ;;
    *) echo "check_install.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift 2
done
: "${build:?--build-dir missing}" "${source:?--source-dir missing}" "${libdir:?--libdir missing}"
: "${cmake:?--cmake missing}" "${version:?--version missing}"
: "${appstream_id:?--appstream-id missing}"
config=${config:-}

fail() {
  echo "check_install.sh: FAIL: $*" >&2
  exit 1
}
step() { echo "== $*"; }

for tool in desktop-file-validate appstreamcli readelf nm pkg-config ninja; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (./build.sh test installs it)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-packaging.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
# Nothing below may find the library through the environment.
unset LD_LIBRARY_PATH

cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
config_suffix=$(echo "${config:-noconfig}" | tr '[:upper:]' '[:lower:]')
major=${version%%.*}

# The files that an installation holds, relative to its prefix; the public headers are those of the source tree.
expected_files() {
  {
    echo "bin/tolvane"
    for h in "$source"/library/include/quorril/*.h; do echo "include/quorril/${h##*/}"; done
    echo "$libdir/cmake/Quorril/QuorrilConfig.cmake"
    echo "$libdir/cmake/Quorril/QuorrilConfigVersion.cmake"
    echo "$libdir/cmake/Quorril/QuorrilTargets.cmake"
    echo "$libdir/cmake/Quorril/QuorrilTargets-$config_suffix.cmake"
    echo "$libdir/libquorril.so"
    echo "$libdir/libquorril.so.$major"
    echo "$libdir/libquorril.so.$version"
    echo "$libdir/pkgconfig/quorril.pc"
    echo "share/applications/tolvane.desktop"
    echo "share/icons/hicolor/scalable/apps/tolvane.svg"
    echo "share/man/man1/tolvane.1"
    echo "share/man/ru/man1/tolvane.1"
    echo "share/metainfo/$appstream_id.metainfo.xml"
  } | LC_ALL=C sort
}

# same_list WHAT EXPECTED ACTUAL: fails with a diff when the two sorted lists differ.
same_list() {
  if ! diff -u <(echo "$2") <(echo "$3") >"$work/diff"; then
    cat "$work/diff" >&2
    fail "$1 (- expected, + found)"
  fi
}

# check_layout ROOT: the soname links, the library's soname and the program's RPATH under an installed ROOT.
check_layout() {
  local root=$1
  [ "$(readlink "$root/$libdir/libquorril.so")" = "libquorril.so.$major" ] || fail "libquorril.so does not link to libquorril.so.$major"
  [ "$(readlink "$root/$libdir/libquorril.so.$major")" = "libquorril.so.$version" ] ||
    fail "libquorril.so.$major does not link to libquorril.so.$version"
  readelf -d "$root/$libdir/libquorril.so.$version" | grep -q "(SONAME).*\[libquorril.so.$major\]" ||
    fail "libquorril.so.$version lacks the soname libquorril.so.$major"
  readelf -d "$root/bin/tolvane" | grep -Eq "\((RUNPATH|RPATH)\).*\[\\\$ORIGIN/\.\./$libdir\]" ||
    fail "bin/tolvane has no RPATH \$ORIGIN/../$libdir"
  # The loader must take the library from ROOT, through the RPATH alone.
  local found
  found=$(ldd "$root/bin/tolvane" | sed -n "s/^[[:space:]]*libquorril\.so\.$major => \([^ ]*\) .*/\1/p")
  if [ -z "$found" ] || [ "$(realpath "$found")" != "$(realpath "$root/$libdir/libquorril.so.$version")" ]; then
    fail "bin/tolvane does not load libquorril from $root/$libdir (ldd says: ${found:-not found})"
  fi
}

step "cmake --install into an empty prefix"
"$cmake" --install "$build" --prefix "$prefix" ${config:+--config "$config"} >"$work/install.log" ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }
actual=$(cd "$prefix" && find . -mindepth 1 ! -type d | sed 's|^\./||' | LC_ALL=C sort)
same_list "the installed files differ from the expected ones" "$(expected_files)" "$actual"
check_layout "$prefix"
# The library's interface is the methods of MatrClass and the exact arithmetic's functions; its helpers stay hidden, so that they never become part
# of what the soname promises. (Instances of standard templates may be exported weakly and are not counted.)
exported=$(nm -D --defined-only -C "$prefix/$libdir/libquorril.so.$version" | sed -n 's/^[0-9a-f]* [A-Za-z] \(quorril::.*\)/\1/p' |
  sed 's/(.*//' | LC_ALL=C sort | tr '\n' ' ')
[ "$exported" = "$(printf 'quorril::MatrClass::%s ' CalcPost Mij StrToPost cofactor_dets \
  det_first_column_minors det_matr exact_calc_post exact_cofactor_dets exact_det exact_first_column_minors \
  exact_inverse exact_razn_matr exact_sum_matr exact_umn_matr obrat_matr razn_matr sum_matr umn_matr zn)$(
  printf 'quorril::%s ' exact_add exact_compare exact_divide exact_from_float exact_multiply exact_subtract \
  exact_to_double rounding_error)" ] ||
  fail "libquorril exports other symbols of namespace quorril than its interface: $exported"
grep -qx "prefix=$prefix" "$prefix/$libdir/pkgconfig/quorril.pc" || fail "quorril.pc does not name the prefix $prefix"

step "consumer project: find_package(Quorril) against the installed tree"
"$cmake" -S "$source/packaging/tests/consumer" -B "$work/consumer" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$work/consumer.log" ||
  { cat "$work/consumer.log" >&2; fail "the consumer project does not configure"; }
grep -qx "Quorril_DIR:PATH=$prefix/$libdir/cmake/Quorril" "$work/consumer/CMakeCache.txt" ||
  fail "find_package(Quorril) did not take the installed package: $(grep '^Quorril_DIR' "$work/consumer/CMakeCache.txt")"
"$cmake" --build "$work/consumer" >>"$work/consumer.log" ||
  { cat "$work/consumer.log" >&2; fail "the consumer project does not build"; }
"$work/consumer/quorril_consumer" || fail "the consumer program (CMake package) failed"

step "consumer project: find_package(Quorril) against the build tree"
"$cmake" -S "$source/packaging/tests/consumer" -B "$work/consumer-build-tree" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
  -DQuorril_DIR="$build" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$work/consumer-build-tree.log" ||
  { cat "$work/consumer-build-tree.log" >&2; fail "the consumer project does not configure against the build tree"; }
"$cmake" --build "$work/consumer-build-tree" >>"$work/consumer-build-tree.log" ||
  { cat "$work/consumer-build-tree.log" >&2; fail "the consumer project does not build against the build tree"; }
found=$(ldd "$work/consumer-build-tree/quorril_consumer" | sed -n "s/^[[:space:]]*libquorril\.so\.$major => \([^ ]*\) .*/\1/p")
[ -n "$found" ] && [ "$(realpath "$found")" = "$(realpath "$build/library/libquorril.so.$version")" ] ||
  fail "the consumer of the build tree does not load its libquorril (ldd says: ${found:-not found})"
"$work/consumer-build-tree/quorril_consumer" || fail "the consumer program (build tree) failed"

step "consumer project: the source tree through add_subdirectory"
"$cmake" -S "$source/packaging/tests/consumer" -B "$work/consumer-subproject" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
  -DQUORRIL_CONSUMER_SOURCE_DIR="$source" >"$work/consumer-subproject.log" ||
  { cat "$work/consumer-subproject.log" >&2; fail "the consumer project does not configure with add_subdirectory"; }
"$cmake" --build "$work/consumer-subproject" >>"$work/consumer-subproject.log" ||
  { cat "$work/consumer-subproject.log" >&2; fail "the consumer project does not build with add_subdirectory"; }
"$work/consumer-subproject/quorril_consumer" || fail "the consumer program (add_subdirectory) failed"

# A 1.x package satisfies requests for 1.0 and for its own version, and refuses 0.9 and 2.0 (other APIs).
mkdir -p "$work/versions"
cat >"$work/versions/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(QuorrilVersions NONE)
foreach(wanted IN ITEMS 1.0 ${QUORRIL_OWN} 0.9 2.0)
  find_package(Quorril ${wanted} QUIET)
  message(STATUS "Quorril ${wanted}: ${Quorril_FOUND}")
  unset(Quorril_DIR CACHE)
endforeach()
EOF
versions=$("$cmake" -S "$work/versions" -B "$work/versions/build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DQUORRIL_OWN="$version" | sed -n 's/^-- Quorril //p' | tr '\n' ' ')
[ "$versions" = "1.0: 1 $version: 1 0.9: 0 2.0: 0 " ] || fail "find_package(Quorril VERSION) answers wrongly: $versions"

step "consumer program: pkg-config quorril against the installed tree"
pc_flags=$(PKG_CONFIG_LIBDIR="$prefix/$libdir/pkgconfig" pkg-config --cflags --libs quorril) ||
  fail "pkg-config does not find quorril"
pc_libdir=$(PKG_CONFIG_LIBDIR="$prefix/$libdir/pkgconfig" pkg-config --variable=libdir quorril)
[ "$(PKG_CONFIG_LIBDIR="$prefix/$libdir/pkgconfig" pkg-config --modversion quorril)" = "$version" ] ||
  fail "pkg-config reports another version than $version"
# shellcheck disable=SC2086  # the flags are words
"$cxx" -std=c++20 -Wall -Wextra -Wpedantic -Werror "$source/packaging/tests/consumer/main.cpp" $pc_flags \
  -Wl,-rpath,"$pc_libdir" -o "$work/pc_consumer" || fail "the consumer does not build with pkg-config's flags"
"$work/pc_consumer" || fail "the consumer program (pkg-config) failed"

step "the README's C++ example against the installed tree"
# The first C++ block of the README's library section, built as users are told to, must print what it promises.
awk '/^## Using the library from C\+\+/ { section = 1; next }
     /^## / { section = 0 }
     section && /^```cpp$/ { code = 1; next }
     code && /^```$/ { exit }
     code { print }' "$source/README.md" >"$work/readme_example.cpp"
[ -s "$work/readme_example.cpp" ] || fail "the README has no C++ example in its library section"
# shellcheck disable=SC2086  # the flags are words
"$cxx" -std=c++20 -Wall -Wextra -Wpedantic -Werror "$work/readme_example.cpp" $pc_flags -Wl,-rpath,"$pc_libdir" \
  -o "$work/readme_example" || fail "the README's example does not build"
"$work/readme_example" >"$work/readme_example.out" || fail "the README's example failed"
[ "$(cat "$work/readme_example.out")" = "$(printf 'det = 18\n2 x 2: 4 5 / 3 6')" ] ||
  fail "the README's example printed: $(cat "$work/readme_example.out")"

step "desktop entry and AppStream metadata"
desktop-file-validate "$prefix/share/applications/tolvane.desktop" || fail "desktop-file-validate refuses tolvane.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$appstream_id.metainfo.xml" ||
  fail "appstreamcli refuses $appstream_id.metainfo.xml"

step "desktop entry and AppStream metadata: English texts with their Russian translations"
# UTF-8 Cyrillic letters all start with the byte 0xD0 or 0xD1.
russian() { LC_ALL=C grep -q $'[\xd0\xd1]' <<<"$1"; }
desktop=$prefix/share/applications/tolvane.desktop
for key in Name GenericName Comment Keywords; do
  default_text=$(sed -n "s/^$key=//p" "$desktop")
  ru_text=$(sed -n "s/^$key\[ru\]=//p" "$desktop")
  if [ -z "$default_text" ] || russian "$default_text"; then fail "tolvane.desktop has no English $key: '$default_text'"; fi
  [ -n "$ru_text" ] || fail "tolvane.desktop has no ${key}[ru]"
  # The program's name stays Tolvane in every language.
  if [ "$key" = Name ]; then
    [ "$ru_text" = Tolvane ] || fail "tolvane.desktop's Name[ru] is not Tolvane: $ru_text"
  else
    russian "$ru_text" || fail "tolvane.desktop's ${key}[ru] is not Russian: $ru_text"
  fi
done
# Every text of the component (the release notes aside) once untranslated in English and once in Russian.
metainfo=$(tr '\n' ' ' <"$prefix/share/metainfo/$appstream_id.metainfo.xml")
metainfo=${metainfo%%<releases>*}
for tag in name summary p li keyword; do
  mapfile -t english < <(grep -oE "<$tag>[^<]*</$tag>" <<<"$metainfo" || true)
  mapfile -t translated < <(grep -oE "<$tag xml:lang=\"ru\">[^<]*</$tag>" <<<"$metainfo" || true)
  [ ${#english[@]} -gt 0 ] && [ ${#english[@]} -eq ${#translated[@]} ] ||  # both lists, of one length
    fail "$appstream_id.metainfo.xml has ${#english[@]} English <$tag> and ${#translated[@]} Russian ones"
  for text in "${english[@]}"; do
    ! russian "$text" || fail "$appstream_id.metainfo.xml has an untranslated <$tag> in Russian: $text"
  done
  for text in "${translated[@]}"; do
    [ "$tag" = name ] || russian "$text" ||
      fail "$appstream_id.metainfo.xml has a Russian <$tag> that is not in Russian: $text"
  done
done

echo "check_install.sh: all packaging checks passed"
