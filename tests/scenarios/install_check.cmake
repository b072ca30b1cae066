# cmake --install into a fresh prefix lays out what a desktop expects (Debian's games layout),
# and the installed game plays a shipped scenario from the installed files alone.
set(prefix ${WORK}/install-check)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()
foreach(f games/dadsday share/games/dadsday/build.json share/games/dadsday/settings.json share/games/dadsday/Sound/whistle.wav
          share/games/dadsday/scenarios/football_level_goal.dds share/applications/org.dadsday.DadsDay.desktop
          share/man/man6/dadsday.6.gz share/doc/dadsday/copyright share/doc/dadsday/changelog.gz
          share/metainfo/org.dadsday.DadsDay.metainfo.xml share/icons/hicolor/16x16/apps/dadsday.png
          share/icons/hicolor/48x48/apps/dadsday.png share/icons/hicolor/256x256/apps/dadsday.png
          share/icons/hicolor/512x512/apps/dadsday.png)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()
# appstreamcli comes with the test packages (scripts/deps.sh test): checked on every machine.
find_program(APPSTREAMCLI appstreamcli)
if(NOT APPSTREAMCLI)
  message(FATAL_ERROR "appstreamcli is missing: scripts/deps.sh test installs it")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${prefix}/share/metainfo/org.dadsday.DadsDay.metainfo.xml
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "AppStream metadata does not validate:\n${out}${err}")
endif()
# The prefix is no place the binary was built for: it finds its data from where it lies.
execute_process(COMMAND ${prefix}/games/dadsday --headless --script ${prefix}/share/games/dadsday/scenarios/football_level_goal.dds
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
message("${out}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the installed game failed its scenario (exit code ${code}):\n${out}${err}")
endif()
file(REMOVE_RECURSE ${prefix})
