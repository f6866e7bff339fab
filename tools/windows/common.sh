# The paths and names that the Windows scripts share; sourced, not run.
#   root     the checkout           out      build/windows, where the zip and the installer go
#   here     tools/windows          build    build/windows/build, the cross build and its tests
#   triplet  the MinGW-w64 target   version  the project's version, from CMakeLists.txt
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
here=$root/tools/windows
out=$root/build/windows
build=$out/build
triplet=x86_64-w64-mingw32
version=$(sed -n 's/^project(Tolvane VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "$(basename "$0"): no version in $root/CMakeLists.txt" >&2; exit 1; }

# The folders of the MinGW runtime DLLs (libstdc++ and libgcc; winpthread), one a line.
mingw_runtime_dirs() {
  dirname "$("$triplet-g++-posix" -print-file-name=libstdc++-6.dll)"
  dirname "$(realpath "$("$triplet-g++-posix" -print-file-name=libwinpthread-1.dll)")"
}
