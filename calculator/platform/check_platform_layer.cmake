# Keeps the platform layer what it is meant to be, a thin layer over Qt that plays the window
# toolkit: it holds no text of the window (no translated text, no Cyrillic outside comments) and no
# matrix file format. Run as a test:
#   cmake -DPLATFORM_DIR=<calculator/platform> -P check_platform_layer.cmake
if(NOT PLATFORM_DIR)
  message(FATAL_ERROR "PLATFORM_DIR is not set")
endif()
file(GLOB _sources ${PLATFORM_DIR}/*.cpp ${PLATFORM_DIR}/*.h)
if(NOT _sources)
  message(FATAL_ERROR "no sources in ${PLATFORM_DIR}")
endif()
# Words that only translated texts and matrix file code use.
set(_translated "(^|[^A-Za-z0-9_])(tr|qsTr|QT_TR_NOOP|QT_TRANSLATE_NOOP|Q_DECLARE_TR_FUNCTIONS)[ ]*\\(|::translate[ ]*\\(")
set(_file_formats "MatrixMarket|[Cc][Ss][Vv]|[Mm]atrix_?[Ff]ile|FileMatrix")
set(_cyrillic "а|б|в|г|д|е|ё|ж|з|и|й|к|л|м|н|о|п|р|с|т|у|ф|х|ц|ч|ш|щ|ъ|ы|ь|э|ю|я|А|Б|В|Г|Д|Е|Ё|Ж|З|И|Й|К|Л|М|Н|О|П|Р|С|Т|У|Ф|Х|Ц|Ч|Ш|Щ|Ъ|Ы|Ь|Э|Ю|Я")
set(_faults "")
foreach(_source IN LISTS _sources)
  get_filename_component(_name ${_source} NAME)
  file(READ ${_source} _text)
  # The code without its line comments (a "//" inside a string literal cuts the rest of its line,
  # which can only hide a fault, never invent one).
  string(REGEX REPLACE "//[^\n]*" "" _code "${_text}")
  foreach(_kind translated cyrillic file_formats)
    if(_kind STREQUAL "file_formats")
      set(_where "${_text}")  # also in comments: the platform does not talk about file formats
    else()
      set(_where "${_code}")
    endif()
    string(REGEX MATCHALL "[^\n]*(${_${_kind}})[^\n]*" _found "${_where}")
    foreach(_line IN LISTS _found)
      string(STRIP "${_line}" _line)
      string(APPEND _faults "  ${_name} (${_kind}): ${_line}\n")
    endforeach()
  endforeach()
endforeach()
if(_faults)
  message(FATAL_ERROR "calculator/platform/ holds what belongs to the window or to calculator/files/:\n${_faults}")
endif()
list(LENGTH _sources _count)
message(STATUS "${_count} platform sources: no window text, no matrix file format")
