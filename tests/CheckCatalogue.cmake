# Checks the translations: po/szablony.pot holds exactly the messages the sources mark (as
# xgettext extracts them now), and each catalogue translates every one of them, none fuzzy,
# none untranslated, with msgfmt's checks of formats and header passing.
#
#   cmake -DSOURCE_DIR=<top of the tree> -DBINARY_DIR=<scratch folder> -DLANGUAGES=pl
#         -DXGETTEXT=<xgettext command line;...> -DMSGFMT=<msgfmt> -DMSGCMP=<msgcmp>
#         -P CheckCatalogue.cmake

set(pot ${SOURCE_DIR}/po/szablony.pot)
set(fresh ${BINARY_DIR}/szablony-now.pot)
file(MAKE_DIRECTORY ${BINARY_DIR})
file(STRINGS ${SOURCE_DIR}/po/POTFILES.in sources REGEX "^[^#]")

execute_process(COMMAND ${XGETTEXT} -o ${fresh} ${sources}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "xgettext failed on ${sources}")
endif()

set(failed FALSE)
# msgcmp A B: every message of B is in A. Both ways, the two hold the same messages.
foreach(pair "${pot};${fresh}" "${fresh};${pot}")
  list(GET pair 0 defined)
  list(GET pair 1 reference)
  execute_process(COMMAND ${MSGCMP} --use-untranslated ${defined} ${reference}
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(SEND_ERROR "po/szablony.pot is out of step with the sources (build the target "
                       "update-pot):\n${errors}")
    set(failed TRUE)
  endif()
endforeach()

foreach(language IN LISTS LANGUAGES)
  set(po ${SOURCE_DIR}/po/${language}.po)
  execute_process(COMMAND ${MSGFMT} --check --statistics -o /dev/null ${po}
                  RESULT_VARIABLE status ERROR_VARIABLE statistics)
  string(STRIP "${statistics}" statistics)
  if(NOT status EQUAL 0 OR NOT statistics MATCHES "^[0-9]+ translated messages?\\.$")
    message(SEND_ERROR "po/${language}.po: ${statistics}")
    set(failed TRUE)
  endif()
  # Every message of the template translated, and nothing the template does not hold.
  execute_process(COMMAND ${MSGCMP} ${po} ${pot} RESULT_VARIABLE status ERROR_VARIABLE errors)
  execute_process(COMMAND ${MSGCMP} --use-untranslated ${pot} ${po}
                  RESULT_VARIABLE reverse ERROR_VARIABLE reverse_errors)
  if(NOT status EQUAL 0 OR NOT reverse EQUAL 0)
    message(SEND_ERROR "po/${language}.po does not translate po/szablony.pot exactly:\n"
                       "${errors}${reverse_errors}")
    set(failed TRUE)
  endif()
endforeach()

if(failed)
  message(FATAL_ERROR "The translations are not complete.")
endif()
