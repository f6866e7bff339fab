# The Debian package tolvane_<version>_<arch>.deb, built by CPack from the install rules of Install.cmake
# (`cpack` in the build directory), and the test that installs, packages and starts everything.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tolvane developers")
set(CPACK_PACKAGE_CONTACT "The Tolvane developers <tolvane@tolvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "matrix calculator with its matrix library")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# The long description; CPack puts the summary above it and indents it as the control file wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tolvane is a desktop matrix calculator with a Russian user interface.
Two matrices A and B are typed cell by cell; it shows their sum, difference
and product, the determinant and the inverse of A, and the value of an
expression over A and B such as A+B*A-B.

The package also holds Quorril, the shared matrix library that does the
arithmetic, with its C++ headers, CMake package and pkg-config file.")
# Dependencies on the Qt 6 and C++ runtime libraries come from dpkg-shlibdeps; libquorril is in the package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package provides libquorril.so.1 to other packages: a shlibs file lets their dpkg-shlibdeps depend on it.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

include(CPack)

# Installs into an empty prefix and checks the file list, builds and runs a consumer of the CMake package and of
# the pkg-config file, validates the desktop entry and the AppStream metadata, builds the .deb, inspects and
# unpacks it, and starts the unpacked program offscreen. A sanitized build is not packaged.
if(TOLVANE_BUILD_TESTS AND TARGET tolvane AND NOT TOLVANE_SANITIZE)
  add_test(NAME packaging
    COMMAND ${PROJECT_SOURCE_DIR}/packaging/check_install.sh
      --build-dir ${PROJECT_BINARY_DIR}
      --source-dir ${PROJECT_SOURCE_DIR}
      --libdir ${CMAKE_INSTALL_LIBDIR}
      --config "$<CONFIG>"
      --cmake ${CMAKE_COMMAND}
      --cpack ${CMAKE_CPACK_COMMAND}
      --version ${PROJECT_VERSION}
      --appstream-id ${TOLVANE_APPSTREAM_ID})
  set_tests_properties(packaging PROPERTIES LABELS packaging TIMEOUT 600)
endif()
