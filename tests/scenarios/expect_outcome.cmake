# Runs a scenario script and checks its exit code and that its output holds TEXT.
execute_process(COMMAND ${GAME} --headless --script ${SCRIPT} ${ARGS}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT code EQUAL ${CODE})
  message(FATAL_ERROR "exit code ${code}, expected ${CODE}\n${err}")
endif()
string(FIND "${out}" "${TEXT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "output lacks: ${TEXT}")
endif()
