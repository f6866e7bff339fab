# The checks of what users and packagers get from a build. The Debian packages themselves are built from debian/
# with dpkg-buildpackage (packaging/build_debs.sh, which `./build.sh package` calls).

# Installs into an empty prefix and checks the file list, builds and runs a consumer of the CMake package and of
# the pkg-config file, and validates the desktop entry and the AppStream metadata. A sanitized build is not checked.
if(TOLVANE_BUILD_TESTS AND TOLVANE_INSTALL AND TARGET tolvane AND NOT TOLVANE_SANITIZE)
  add_test(NAME packaging
    COMMAND ${PROJECT_SOURCE_DIR}/packaging/check_install.sh
      --build-dir ${PROJECT_BINARY_DIR}
      --source-dir ${PROJECT_SOURCE_DIR}
      --libdir ${CMAKE_INSTALL_LIBDIR}
      --config "$<CONFIG>"
      --cmake ${CMAKE_COMMAND}
      --version ${PROJECT_VERSION}
      --appstream-id ${TOLVANE_APPSTREAM_ID})
  set_tests_properties(packaging PROPERTIES LABELS packaging TIMEOUT 600)
endif()

# The program's command line (--help, --version, unknown options, Qt's options) and its start without a display.
if(TOLVANE_BUILD_TESTS AND TARGET tolvane)
  add_test(NAME command_line
    COMMAND ${PROJECT_SOURCE_DIR}/packaging/check_command_line.sh $<TARGET_FILE:tolvane> ${PROJECT_VERSION})
  set_tests_properties(command_line PROPERTIES LABELS packaging TIMEOUT 300)
endif()
