# A first scene that cannot be built stops the game with exit code 1 and says why once: the
# loader's reason is part of the one line, not printed a second time.
file(REMOVE_RECURSE ${WORK}/first-scene-error)
execute_process(COMMAND ${GAME} --headless --scene RunnerBroken --assets ${ASSETS} --data-dir ${WORK}/first-scene-error
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
string(REGEX MATCHALL "unknown type" seen "${out}${err}")
list(LENGTH seen times)
if(NOT code EQUAL 1 OR NOT times EQUAL 1)
  message(FATAL_ERROR "exit code ${code}, the reason printed ${times} times:\n${out}${err}")
endif()
file(REMOVE_RECURSE ${WORK}/first-scene-error)
