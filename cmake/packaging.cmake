# Installing the game as a Linux desktop expects it, and its Debian package.
#   cmake --install BUILD [--prefix /usr]   games/dadsday, share/games/dadsday (assets, generated
#       sounds, shipped scenarios), share/applications, share/icons/hicolor, share/metainfo,
#       share/man/man6/dadsday.6.gz, share/doc/dadsday (copyright, changelog.gz, README.md)
#   cpack --config BUILD/CPackConfig.cmake   dadsday_VERSION_ARCH.deb and its -dbgsym debug
#       symbols (see scripts/package.sh)
# Debian's games layout is the default: the binary in games/, its data in share/games/dadsday.
# The data folder is set here, at configure time, and the binary finds it from its own place
# (relative to the binary unless an absolute folder is given), so the prefix can move.
include(GNUInstallDirs)

set(DD_VERSION ${PROJECT_VERSION})
set(DD_APP_ID org.dadsday.DadsDay)
set(DD_INSTALL_BINDIR games CACHE STRING "Folder of the game's binary, below the install prefix")
set(DD_INSTALL_DATADIR share/games/dadsday CACHE STRING
    "The game's data folder: below the install prefix, or an absolute folder")
set(DD_MAINTAINER "Dad's Day Developers <developers@dadsday.example.com>" CACHE STRING
    "Maintainer of the Debian package (name <address>)")

# Where the binary looks for its data: the data folder as seen from the binary's folder.
if(IS_ABSOLUTE "${DD_INSTALL_DATADIR}")
  set(dd_data_from_bin "${DD_INSTALL_DATADIR}")
else()
  file(RELATIVE_PATH dd_data_from_bin "/prefix/${DD_INSTALL_BINDIR}" "/prefix/${DD_INSTALL_DATADIR}")
endif()
target_compile_definitions(dd_launch PRIVATE DD_DATA_FROM_BIN="${dd_data_from_bin}" DD_VERSION="${DD_VERSION}")

# The manual page and the changelog as Debian ships them: compressed, without a time stamp.
find_program(GZIP gzip REQUIRED)
set(dd_doc_dir ${CMAKE_BINARY_DIR}/doc)
add_custom_command(
  OUTPUT ${dd_doc_dir}/dadsday.6.gz ${dd_doc_dir}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dd_doc_dir}
  COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/packaging/dadsday.6 > ${dd_doc_dir}/dadsday.6.gz
  COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${dd_doc_dir}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/dadsday.6 ${CMAKE_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the manual page and the changelog"
  VERBATIM)
add_custom_target(dd_docs ALL DEPENDS ${dd_doc_dir}/dadsday.6.gz ${dd_doc_dir}/changelog.gz)
# Whatever builds the game builds what installing it needs (scripts/play.sh builds the game only).
add_dependencies(dadsday dd_icons dd_sounds dd_docs)

install(TARGETS dadsday RUNTIME DESTINATION ${DD_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${DD_INSTALL_DATADIR})
# Sounds are synthesised at build time into the build tree's assets folder.
install(DIRECTORY ${DD_GENERATED_ASSETS_DIR}/ DESTINATION ${DD_INSTALL_DATADIR})
# Scenario scripts that play the installed game end to end (dadsday --headless --script ...).
install(FILES
  ${CMAKE_SOURCE_DIR}/tests/scenarios/flow_boot.dds
  ${CMAKE_SOURCE_DIR}/tests/scenarios/football_level_goal.dds
  ${CMAKE_SOURCE_DIR}/tests/scenarios/football_shot_speed.dds
  DESTINATION ${DD_INSTALL_DATADIR}/scenarios)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${DD_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${DD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${DD_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${dd_doc_dir}/dadsday.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${dd_doc_dir}/changelog.gz ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/dadsday)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dadsday)
set(CPACK_PACKAGE_VERSION ${DD_VERSION})
set(CPACK_PACKAGE_VENDOR "Dad's Day")
set(CPACK_PACKAGE_CONTACT "${DD_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DD_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://dadsday.example.com/")
# The first line is the summary; the rest, wrapped below 80 columns, the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "father's day in a small town: story, stealth, football and archery
A single-player 3D game: a father's day in a small town told in story
activities, open-world stealth missions against patrolling guards, and
football penalty and archery ladders of twenty levels each.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# A stripped binary in the package; its debug symbols in dadsday-dbgsym (found by build id).
# The debug package's step strips what it splits, so the files reach it whole (no
# CPACK_STRIP_FILES, which would leave it nothing to split).
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# Library dependencies come from the binary itself (dpkg-shlibdeps); the fonts and the GL
# drivers are opened at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-quicksand, fonts-material-design-icons-iconfont, libgl1-mesa-dri")
include(CPack)
