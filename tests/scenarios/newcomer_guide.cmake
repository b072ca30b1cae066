# Follows docs/newcomer.md in a scratch copy (WORK): the guide's steps add a passer-by and a
# mission level by data, the generators write them, and the game plays the new level.
# -DPYTHON -DGAME -DSRC -DWORK
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/tools)
file(COPY ${SRC}/tools/scenegen DESTINATION ${WORK}/tools PATTERN __pycache__ EXCLUDE)
file(COPY ${SRC}/assets DESTINATION ${WORK})
execute_process(COMMAND ${PYTHON} ${SRC}/tests/scenarios/newcomer_guide.py ${SRC}/docs/newcomer.md ${WORK}
                RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "following the guide's steps failed (${made})")
endif()
execute_process(COMMAND ${GAME} --headless --assets ${WORK}/assets --script ${SRC}/tests/scenarios/newcomer_guide.dds
                RESULT_VARIABLE played)
if(NOT played EQUAL 0)
  message(FATAL_ERROR "the guide's level did not play as the guide says (${played})")
endif()
