# Install rules: the library with its headers, CMake package and pkg-config file, and the program with its
# desktop entry, icon and AppStream metadata. Included from the top level after the subdirectories, so that the
# targets exist here, when TOLVANE_INSTALL is on.
#
# Layout under the prefix (CMAKE_INSTALL_LIBDIR is "lib" unless the prefix is /usr on a multiarch system):
#   bin/tolvane
#   lib/libquorril.so.1.2.0, libquorril.so.1, libquorril.so
#   include/quorril/*.h
#   lib/cmake/Quorril/{QuorrilConfig,QuorrilConfigVersion,QuorrilTargets,QuorrilTargets-<config>}.cmake
#   lib/pkgconfig/quorril.pc
#   share/applications/tolvane.desktop
#   share/icons/hicolor/scalable/apps/tolvane.svg
#   share/metainfo/org.tolvane.Tolvane.metainfo.xml
#   share/man/man1/tolvane.1, share/man/ru/man1/tolvane.1

include(CMakePackageConfigHelpers)

set(TOLVANE_APPSTREAM_ID org.tolvane.Tolvane)
set(QUORRIL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quorril)

# --- Library -----------------------------------------------------------------------------------------------------

# The target's include directory for users comes from its INSTALL_INTERFACE (library/CMakeLists.txt); an INCLUDES
# DESTINATION here would list it a second time in QuorrilTargets.cmake.
install(TARGETS quorril EXPORT QuorrilTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/library/include/quorril
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development
  FILES_MATCHING PATTERN "*.h")

install(EXPORT QuorrilTargets NAMESPACE Quorril:: DESTINATION ${QUORRIL_CMAKE_DIR} COMPONENT Development)
# The same package in the build tree: find_package(Quorril) with Quorril_DIR set to the build directory gives
# Quorril::quorril from there, without installing.
export(EXPORT QuorrilTargets NAMESPACE Quorril:: FILE ${PROJECT_BINARY_DIR}/QuorrilTargets.cmake)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QuorrilConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QuorrilConfig.cmake
  INSTALL_DESTINATION ${QUORRIL_CMAKE_DIR})
# 1.x releases keep the API and the soname; a 2.0 would change both.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuorrilConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuorrilConfig.cmake ${PROJECT_BINARY_DIR}/QuorrilConfigVersion.cmake
  DESTINATION ${QUORRIL_CMAKE_DIR} COMPONENT Development)

# The pkg-config file carries absolute paths, and the prefix is only known when installing: `cmake --install
# --prefix` and CPack (which installs under /usr) both choose it then. So the file is written by the install
# step itself and installed right after.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(QUORRIL_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  set(QUORRIL_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(QUORRIL_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(QUORRIL_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
set(QUORRIL_PC_FILE ${PROJECT_BINARY_DIR}/pkgconfig/quorril.pc)
install(CODE "
  set(QUORRIL_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  set(QUORRIL_PC_LIBDIR [[${QUORRIL_PC_LIBDIR}]])
  set(QUORRIL_PC_INCLUDEDIR [[${QUORRIL_PC_INCLUDEDIR}]])
  set(PROJECT_VERSION [[${PROJECT_VERSION}]])
  configure_file([[${CMAKE_CURRENT_LIST_DIR}/quorril.pc.in]] [[${QUORRIL_PC_FILE}]] @ONLY)
" COMPONENT Development)
install(FILES ${QUORRIL_PC_FILE} DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)

# --- Program -----------------------------------------------------------------------------------------------------

if(TARGET tolvane)
  # The program's RPATH for its installed place is set in calculator/CMakeLists.txt.
  install(TARGETS tolvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)

  install(FILES ${PROJECT_SOURCE_DIR}/data/tolvane.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT Runtime)
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/hicolor/scalable/apps/tolvane.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT Runtime)
  install(FILES ${PROJECT_SOURCE_DIR}/data/${TOLVANE_APPSTREAM_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT Runtime)
  install(FILES ${PROJECT_SOURCE_DIR}/data/tolvane.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Runtime)
  # man looks for a Russian page under man/ru/ when the locale is Russian.
  install(FILES ${PROJECT_SOURCE_DIR}/data/tolvane.ru.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1
    RENAME tolvane.1 COMPONENT Runtime)
endif()
