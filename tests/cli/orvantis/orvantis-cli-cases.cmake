# orvantis-cli end to end: load, show, send, clock and ports against
# tester-sim (natively, and the .exe under wine through a wine COM port),
# and unit tests of the command line's pieces.
orvantis_unit_test(cli_test
  cli_groups_test.cpp
  cli_record_listing_test.cpp
  cli_serial_ports_test.cpp
  cli_support_test.cpp
  LIBS orvantis_cli_core)

set(JOB_DRIVER ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/config_jobs.py)
if(WIN32)
  set(JOB_SIM ${ORVANTIS_NATIVE_BUILD_DIR}/sim/tester-sim)
  set(JOB_CLI ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh
              $<TARGET_FILE:orvantis-cli>)
  set(JOB_PREFIX cli.wine)
  set(JOB_WINE --wine)
else()
  set(JOB_SIM $<TARGET_FILE:tester-sim>)
  set(JOB_CLI $<TARGET_FILE:orvantis-cli>)
  set(JOB_PREFIX cli)
  set(JOB_WINE)
endif()

# job_case(SCENARIO [DRIVER_ARGS ...]): one scenario of config_jobs.py.
function(job_case scenario)
  cmake_parse_arguments(C "" "" "DRIVER_ARGS" ${ARGN})
  if(WIN32 AND NOT ORVANTIS_NATIVE_BUILD_DIR)
    message(STATUS "${JOB_PREFIX}.${scenario}: skipped, no "
                   "ORVANTIS_NATIVE_BUILD_DIR with tester-sim")
    return()
  endif()
  orvantis_test(NAME ${JOB_PREFIX}.${scenario}
                COMMAND ${JOB_DRIVER} ${scenario} --sim ${JOB_SIM} ${JOB_WINE}
                        ${C_DRIVER_ARGS} -- ${JOB_CLI}
                LABELS integration TIMEOUT 180)
endfunction()

foreach(scenario job load_fails partial_send password bare_board damaged
                 usage ports)
  job_case(${scenario})
endforeach()
if(NOT WIN32)
  job_case(progress DRIVER_ARGS --on-terminal
    "${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/on-terminal.py")
endif()
