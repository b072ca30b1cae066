# Every number limit of the script language, end to end: each case is a two-line script whose
# second line is past a limit; the game must stop before playing, print that line's number and
# exit with code 2. A folder given as the script is refused the same way, and so is a file
# without end (/dev/zero) once it passes the size limit.
set(cases
  "run inf" "run 1e308" "run nan" "run -1"
  "step -5" "step 1.5" "step 1e12"
  "dt 0" "dt nan" "timescale -1" "timescale inf"
  "until scene == \"RunnerTest\" timeout 1e308" "until scene == \"RunnerTest\" timeout inf"
  "touch down nan 3" "swipe 0 0 10 10 inf" "axis Horizontal nan"
  "pref set int Cash 2147483648" "pref set float Sensitivity nan")
set(dir ${WORK}/runner_limits)
file(MAKE_DIRECTORY ${dir})
set(n 0)
foreach(line IN LISTS cases)
  math(EXPR n "${n} + 1")
  set(script ${dir}/case${n}.dds)
  file(WRITE ${script} "load RunnerTest\n${line}\n")
  execute_process(COMMAND ${GAME} --headless --script ${script} --assets ${ASSETS}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
  string(FIND "${out}" "case${n}.dds:2:" at)
  if(NOT code EQUAL 2 OR at EQUAL -1)
    message(FATAL_ERROR "'${line}': exit code ${code}, output: ${out}${err}")
  endif()
endforeach()
execute_process(COMMAND ${GAME} --headless --script ${dir} --assets ${ASSETS}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
string(FIND "${out}" "it is a folder" at)
if(NOT code EQUAL 2 OR at EQUAL -1)
  message(FATAL_ERROR "a folder as the script: exit code ${code}, output: ${out}${err}")
endif()
execute_process(COMMAND ${GAME} --headless --script /dev/zero --assets ${ASSETS}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
string(FIND "${out}" "larger than 16 MB" at)
if(NOT code EQUAL 2 OR at EQUAL -1)
  message(FATAL_ERROR "/dev/zero as the script: exit code ${code}, output: ${out}${err}")
endif()
message("${n} limits, a folder and an endless file refused with exit code 2")
