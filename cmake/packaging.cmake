# Installing the game as a Linux desktop expects it, and its Debian package.
#   cmake --install BUILD [--prefix /usr]   bin/dadsday, share/dadsday (assets, generated sounds,
#       shipped scenarios), share/applications, share/icons/hicolor, share/metainfo
#   cpack --config BUILD/CPackConfig.cmake   dadsday_VERSION_ARCH.deb (see scripts/package.sh)
# The installed game finds its assets in ../share/dadsday beside its binary, so it runs
# wherever the prefix puts it and never needs the checkout.
include(GNUInstallDirs)

set(DD_VERSION 0.1.0)
set(DD_APP_ID org.dadsday.DadsDay)

install(TARGETS dadsday RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/dadsday)
# Sounds are synthesised at build time into the build tree's assets folder.
install(DIRECTORY ${DD_GENERATED_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/dadsday)
# Scenario scripts that play the installed game end to end (dadsday --headless --script ...).
install(FILES
  ${CMAKE_SOURCE_DIR}/tests/scenarios/flow_boot.dds
  ${CMAKE_SOURCE_DIR}/tests/scenarios/football_level_goal.dds
  ${CMAKE_SOURCE_DIR}/tests/scenarios/football_shot_speed.dds
  DESTINATION ${CMAKE_INSTALL_DATADIR}/dadsday/scenarios)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${DD_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${DD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${DD_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/dadsday)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dadsday)
set(CPACK_PACKAGE_VERSION ${DD_VERSION})
set(CPACK_PACKAGE_VENDOR "Dad's Day")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A father's day of family life, with football and archery ladders")
set(CPACK_PACKAGE_DESCRIPTION
    "A single-player 3D game: a father's day in a small town told in story activities, open-world stealth missions, and football penalty and archery ladders of twenty levels each.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Dad's Day developers <dadsday@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies come from the binary itself (dpkg-shlibdeps); the fonts and the GL
# drivers are opened at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-quicksand, fonts-material-design-icons-iconfont, libgl1-mesa-dri")
include(CPack)
