# tolvane_own_include_root(RESULT): an include root for the current source folder that holds this folder
# alone, under its own name (a link in the build tree), so that its sources see "<name>/x.h" of their own
# and of the roots they link against, and nothing else of calculator/. RESULT names the root.
function(tolvane_own_include_root result)
  get_filename_component(_name ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(_root ${CMAKE_CURRENT_BINARY_DIR}/include)
  file(MAKE_DIRECTORY ${_root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${_root}/${_name} RESULT _link SYMBOLIC)
  if(NOT _link EQUAL 0)
    # Where links cannot be made (Windows without the right to create them), the parent folder is the
    # include root instead: "<name>/x.h" still resolves, only the separation from calculator/ is no
    # longer enforced by the compiler there.
    message(STATUS "No link for the ${_name} include root (${_link}); using ${CMAKE_CURRENT_SOURCE_DIR}/..")
    get_filename_component(_root ${CMAKE_CURRENT_SOURCE_DIR}/.. ABSOLUTE)
  endif()
  set(${result} ${_root} PARENT_SCOPE)
endfunction()
