# The player is told, on the game's own card and once per run, when progress cannot be saved
# (a folder stands where the store should be) and when a damaged store was moved aside and the
# progress reset; the terminal gets the same line. OK takes the card away and play goes on.
set(root ${WORK}/store-notices)
file(REMOVE_RECURSE ${root})

function(play name script expected_line)
  file(WRITE ${root}/${name}.dds "${script}")
  execute_process(COMMAND ${GAME} --headless --script ${root}/${name}.dds --assets ${ASSETS} --data-dir ${root}/${name}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  string(REGEX MATCHALL "${expected_line}" seen "${err}")
  list(LENGTH seen times)
  if(NOT code EQUAL 0 OR NOT times EQUAL 1)
    message(FATAL_ERROR "${name}: exit code ${code}, the line printed ${times} times:\n${out}${err}")
  endif()
endfunction()

set(card "/[Notice]/Dim")
file(MAKE_DIRECTORY ${root}/unwritable/progress.db)
play(unwritable "load RunnerTest
step 3
expect ${card}.active == true
expect ${card}/Card/Header/Title.Text.text == \"Progress cannot be saved\"
expect ${card}/Card/Body.Text.text != \"\"
click ${card}/Card/OkButton
expect ${card}.active == false
load RunnerTest
step 30
expect ${card}.active == false
click /Canvas/OpenButton
expect /Canvas/Panel.active == true
" "Progress cannot be saved: a folder stands where the file should be. Folder: ${root}/unwritable")

file(WRITE ${root}/damaged/progress.db "this is not a progress database, whatever it once was\n")
play(damaged "load RunnerTest
step 3
expect ${card}.active == true
expect ${card}/Card/Header/Title.Text.text == \"Progress was reset\"
click ${card}/Card/OkButton
expect ${card}.active == false
pref set int Coins 30
expect pref Coins == 30
" "Progress was reset: the progress file was damaged. The old file was kept as ${root}/damaged/progress.db.corrupt-")
file(GLOB kept ${root}/damaged/progress.db.corrupt-*)
list(LENGTH kept n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "damaged: ${n} copies of the old file kept")
endif()
file(REMOVE_RECURSE ${root})
