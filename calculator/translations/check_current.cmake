# Fails when translations/tolvane_en.ts is not what lupdate makes of the sources: a text added or changed
# in the sources that has no translation yet, or an entry whose text is gone. Run by the tests:
#   cmake -DLUPDATE=... -DTS_FILE=... -DINCLUDE_DIR=... -DSOURCES=a.cpp;b.h;... -DWORK_DIR=... -P check_current.cmake
file(MAKE_DIRECTORY ${WORK_DIR})
set(_copy ${WORK_DIR}/tolvane_en.ts)
configure_file(${TS_FILE} ${_copy} COPYONLY)
execute_process(COMMAND ${LUPDATE} -silent -locations none -no-obsolete -I ${INCLUDE_DIR} ${SOURCES} -ts ${_copy}
  RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${_status})")
endif()
file(READ ${TS_FILE} _committed)
file(READ ${_copy} _current)
if(NOT _committed STREQUAL _current)
  execute_process(COMMAND diff -u ${TS_FILE} ${_copy})
  message(FATAL_ERROR "${TS_FILE} is not up to date with the sources: run the target update_translations, "
    "translate its unfinished entries and commit it")
endif()
