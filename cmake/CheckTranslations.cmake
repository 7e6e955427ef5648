# Every text the sources translate has its English, and every English text still has its source:
# lupdate over the sources, into a copy of the translation file, must find nothing unfinished
# (a text not translated yet, or one lupdate cannot see as written) and nothing vanished (a text
# the sources no longer use, or use through a call lupdate cannot read).
#   cmake -DLUPDATE=<lupdate> -DSOURCES=<src dir> -DTS=<vro_en.ts> -DWORK=<dir> -P CheckTranslations.cmake
file(MAKE_DIRECTORY ${WORK})
set(copy ${WORK}/check_en.ts)
configure_file(${TS} ${copy} COPYONLY)
execute_process(COMMAND ${LUPDATE} -silent -locations none -source-language fr_FR -target-language en_GB
                        ${SOURCES} -ts ${copy}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lupdate failed:\n${output}")
endif()
if(output MATCHES "without context|cannot be called")
  message(FATAL_ERROR "lupdate cannot read some texts:\n${output}")
endif()
file(STRINGS ${copy} unfinished REGEX "type=\"(unfinished|vanished|obsolete)\"")
if(unfinished)
  list(LENGTH unfinished count)
  message(FATAL_ERROR "${count} texts without their English, or English without its text: see the "
                      "entries marked unfinished or vanished in ${copy} (refresh the file with "
                      "`cmake --build <dir> --target vro_lupdate`, then translate or drop them).")
endif()
