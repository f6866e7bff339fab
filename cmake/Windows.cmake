# Windows: the resources of tolvane.exe, the project's icon, made from its SVG at build time, an
# application manifest (cmake/windows/tolvane.manifest.in) and a version resource, as the object
# library tolvane_windows_resources that calculator/ links into the program. Included from the top
# level before the subdirectories. Does nothing elsewhere.
if(NOT WIN32 OR NOT TOLVANE_BUILD_WINDOW)
  return()
endif()

set(_tolvane_svg ${PROJECT_SOURCE_DIR}/data/icons/hicolor/scalable/apps/tolvane.svg)
set(_tolvane_win_dir ${PROJECT_BINARY_DIR}/windows)
set(TOLVANE_ICO ${_tolvane_win_dir}/tolvane.ico)
set(_tolvane_icon_sizes 16 24 32 48 64 128 256)

# The icon: one PNG per size from the SVG, packed into an .ico (librsvg's rsvg-convert and icoutils'
# icotool, or ImageMagick). Without those tools the program is built without an icon.
find_program(TOLVANE_RSVG_CONVERT rsvg-convert)
find_program(TOLVANE_ICOTOOL icotool)
find_program(TOLVANE_MAGICK NAMES magick convert)
set(_tolvane_icon_commands)
if(TOLVANE_RSVG_CONVERT AND TOLVANE_ICOTOOL)
  set(_tolvane_pngs)
  foreach(size IN LISTS _tolvane_icon_sizes)
    list(APPEND _tolvane_icon_commands
      COMMAND ${TOLVANE_RSVG_CONVERT} -w ${size} -h ${size} -o ${_tolvane_win_dir}/tolvane-${size}.png ${_tolvane_svg})
    list(APPEND _tolvane_pngs ${_tolvane_win_dir}/tolvane-${size}.png)
  endforeach()
  # The 256 pixel image is stored as PNG, as Windows expects for that size.
  list(REMOVE_ITEM _tolvane_pngs ${_tolvane_win_dir}/tolvane-256.png)
  list(APPEND _tolvane_icon_commands
    COMMAND ${TOLVANE_ICOTOOL} -c -o ${TOLVANE_ICO} ${_tolvane_pngs} -r ${_tolvane_win_dir}/tolvane-256.png)
elseif(TOLVANE_MAGICK)
  string(REPLACE ";" "," _tolvane_sizes_csv "${_tolvane_icon_sizes}")
  list(APPEND _tolvane_icon_commands
    COMMAND ${TOLVANE_MAGICK} -background none ${_tolvane_svg} -define icon:auto-resize=${_tolvane_sizes_csv} ${TOLVANE_ICO})
endif()

if(_tolvane_icon_commands)
  add_custom_command(OUTPUT ${TOLVANE_ICO}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_tolvane_win_dir}
    ${_tolvane_icon_commands}
    DEPENDS ${_tolvane_svg}
    COMMENT "Making tolvane.ico from tolvane.svg"
    VERBATIM)
  set(TOLVANE_RC_ICON "IDI_ICON1 ICON \"${TOLVANE_ICO}\"")
else()
  message(STATUS "Neither rsvg-convert with icotool nor ImageMagick found: tolvane.exe gets no icon")
  set(TOLVANE_RC_ICON "")
endif()

set(TOLVANE_MANIFEST ${_tolvane_win_dir}/tolvane.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/tolvane.manifest.in ${TOLVANE_MANIFEST} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/tolvane.rc.in ${_tolvane_win_dir}/tolvane.rc @ONLY)
add_library(tolvane_windows_resources OBJECT ${_tolvane_win_dir}/tolvane.rc)
if(_tolvane_icon_commands)
  add_custom_target(tolvane_icon DEPENDS ${TOLVANE_ICO})
  add_dependencies(tolvane_windows_resources tolvane_icon)
  set_source_files_properties(${_tolvane_win_dir}/tolvane.rc PROPERTIES OBJECT_DEPENDS "${TOLVANE_ICO};${TOLVANE_MANIFEST}")
else()
  set_source_files_properties(${_tolvane_win_dir}/tolvane.rc PROPERTIES OBJECT_DEPENDS ${TOLVANE_MANIFEST})
endif()
