# A script in the real window on a machine with no network: run inside a network namespace of
# its own (only loopback, and that down), where the host's network cannot be seen.
#   cmake -DXVFB_RUN=... -DGAME=... -DSCRIPT=... -P windowed_no_network.cmake
# Skipped (the test's skip line) where this machine cannot make such a namespace.
execute_process(COMMAND unshare -rn true RESULT_VARIABLE can OUTPUT_QUIET ERROR_QUIET)
if(NOT can EQUAL 0)
  message("skipped: cannot make a network namespace here (unshare -rn)")
  return()
endif()
execute_process(COMMAND unshare -rn ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${GAME} --windowed --ads off --script ${SCRIPT}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code}:\n${out}")
endif()
