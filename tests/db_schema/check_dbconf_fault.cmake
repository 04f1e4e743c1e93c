# The document checker on a copy of dbconf.json with one fault: it has to
# report the fault and exit with status 1.
# Arguments: -DPYTHON=... -DCHECKER=... -DDOCUMENT=... -DWORK=...
file(READ "${DOCUMENT}" text)
string(REPLACE "\"STAMMARTIKEL\"" "\"STAMMARTIKEL_X\"" faulty "${text}")
if(faulty STREQUAL text)
  message(FATAL_ERROR "the fault could not be placed in ${DOCUMENT}")
endif()
file(WRITE "${WORK}/dbconf_faulty.json" "${faulty}")
execute_process(COMMAND "${PYTHON}" "${CHECKER}" "${WORK}/dbconf_faulty.json"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 1 OR NOT output MATCHES "STAMMARTIKEL")
  message(FATAL_ERROR "checker status ${result}, fault not reported:\n${output}${errors}")
endif()
