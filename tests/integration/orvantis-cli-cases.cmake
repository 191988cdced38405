# orvantis-cli end to end: load, show, send, clock and ports against
# tester-sim (natively, and the .exe under wine through a wine COM port),
# and unit tests of the command line's pieces.
orvantis_unit_test(cli_test
  cli_groups_test.cpp
  cli_record_listing_test.cpp
  cli_serial_ports_test.cpp
  cli_support_test.cpp
  LIBS orvantis_cli_core)

set(JOB_DRIVER ${CMAKE_CURRENT_SOURCE_DIR}/run-config-job.sh)
if(WIN32)
  set(JOB_SIM ${ORVANTIS_NATIVE_BUILD_DIR}/sim/tester-sim)
  set(JOB_CLI ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh
              $<TARGET_FILE:orvantis-cli>)
  set(JOB_PREFIX cli.wine)
else()
  set(JOB_SIM $<TARGET_FILE:tester-sim>)
  set(JOB_CLI $<TARGET_FILE:orvantis-cli>)
  set(JOB_PREFIX cli)
endif()
# The wine cases claim COM ports from 200 up, clear of the probe cases
# (from 120) and the serial port tests (from 20).
set(JOB_NEXT_COM 200)

# job_case(SCENARIO [DRIVER_ARGS ...]): one scenario of run-config-job.sh.
function(job_case scenario)
  cmake_parse_arguments(C "" "" "DRIVER_ARGS" ${ARGN})
  if(WIN32 AND NOT ORVANTIS_NATIVE_BUILD_DIR)
    message(STATUS "${JOB_PREFIX}.${scenario}: skipped, no "
                   "ORVANTIS_NATIVE_BUILD_DIR with tester-sim")
    return()
  endif()
  set(driver ${JOB_DRIVER} --sim ${JOB_SIM} ${C_DRIVER_ARGS})
  if(WIN32)
    list(APPEND driver --wine-com ${JOB_NEXT_COM})
    math(EXPR next "${JOB_NEXT_COM} + 5")
    set(JOB_NEXT_COM ${next} PARENT_SCOPE)
  endif()
  orvantis_test(NAME ${JOB_PREFIX}.${scenario}
                COMMAND ${driver} ${scenario} -- ${JOB_CLI}
                LABELS integration TIMEOUT 180)
endfunction()

foreach(scenario job load_fails partial_send password bare_board damaged
                 usage ports)
  job_case(${scenario})
endforeach()
find_package(Python3 COMPONENTS Interpreter)
if(NOT WIN32 AND Python3_Interpreter_FOUND)
  job_case(progress DRIVER_ARGS --on-terminal
    "${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/on-terminal.py")
endif()
