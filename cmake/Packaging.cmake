# Installation layout and the Debian package.
include(GNUInstallDirs)

# The programs of the package. vro-monitor-sim (a simulated monitor on a pseudo-terminal) is a
# developer's tool: it stays in the build tree.
foreach(program vro vro-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(FILES packaging/vro.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/vro.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# udev rules belong under /lib/udev/rules.d whatever the prefix.
install(FILES packaging/70-vro-ft260.rules DESTINATION /lib/udev/rules.d)
# AppStream metainfo: software centres list the program and offer it for the monitor's USB bridge.
install(FILES packaging/vro.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES README.md packaging/copyright docs/user-guide.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian changelog, compressed without a time stamp. A native package (no Debian revision in
# its version) names it changelog.gz; its newest entry is the version of the package.
set(vro_changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
file(STRINGS ${vro_changelog} vro_changelog_head LIMIT_COUNT 1)
if(NOT vro_changelog_head MATCHES "^vro \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog does not begin with version ${PROJECT_VERSION}: ${vro_changelog_head}")
endif()
find_program(VRO_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${vro_changelog} ${CMAKE_BINARY_DIR}/changelog
  COMMAND ${VRO_GZIP} -9nf ${CMAKE_BINARY_DIR}/changelog
  DEPENDS ${vro_changelog}
  COMMENT "Debian changelog"
  VERBATIM)
add_custom_target(vro_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The pictures the user guide shows, at the relative place it names them.
install(DIRECTORY docs/screenshots DESTINATION ${CMAKE_INSTALL_DOCDIR} FILES_MATCHING PATTERN "*.png")

# Manual pages made from the programs' own --help and --version (help2man), in English: the
# programs run with a settings store of their own, whose default language is English, and find
# their English translation beside them in the build tree. The lines of --version after the
# first (copyright, licence) become the page's COPYRIGHT section; help2man reads the programs'
# output in the locale it is given, UTF-8 for the copyright sign.
find_program(VRO_HELP2MAN help2man)
if(VRO_HELP2MAN AND TARGET vro AND TARGET vro-cli)
  set(vro_man_dir ${CMAKE_BINARY_DIR}/man)
  set(vro_man_home ${vro_man_dir}/home)
  set(vro_man_pages)
  set(vro_man_name_vro "read, chart and configure the VRO radon monitor")
  set(vro_man_name_vro-cli "the operations of the VRO radon monitor utility from a terminal or a script")
  foreach(program vro vro-cli)
    set(page ${vro_man_dir}/${program}.1)
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${vro_man_home}
      COMMAND ${CMAKE_COMMAND} -E env HOME=${vro_man_home} XDG_CONFIG_HOME=${vro_man_home}/.config
              LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
              ${VRO_HELP2MAN} --locale=C.UTF-8 --no-info --no-discard-stderr --section=1
              "--name=${vro_man_name_${program}}" --output=${page} $<TARGET_FILE:${program}>
      COMMAND ${VRO_GZIP} -9nf ${page}
      DEPENDS ${program} vro_translations ${PROJECT_SOURCE_DIR}/translations/vro_en.ts
      COMMENT "Manual page of ${program}"
      VERBATIM)
    list(APPEND vro_man_pages ${page}.gz)
  endforeach()
  add_custom_target(vro_man ALL DEPENDS ${vro_man_pages})
  install(FILES ${vro_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "help2man not found: no manual pages (scripts/setup-deps installs it)")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "VRO maintainers <vro@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Read-out, charts and configuration of the VRO radon monitor")
# CPack starts each line with a space and turns an empty line into " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Reads the stored measurements of a VRO radon monitor of either generation
(serial port or USB-HID UART bridge), saves them as .csv/.txt tables, shows
them as charts, starts new series and configures the monitor.

Access rights: first-generation monitors (serial port) need the user in the
'dialout' group; second-generation monitors (USB bridge 0403:6030) are given
to the desktop user by the installed udev rule, and to members of the
'plugdev' group also without a desktop session (cron, remote logins).
Join both with: sudo usermod -aG dialout,plugdev USER, then log in again.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Added to the libraries found by shlibdeps: Qt's own texts (file dialogs, standard buttons) in
# French, and the Qt SQL drivers of the archive (loaded as plugins, so shlibdeps does not see them).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, libqt6sql6-sqlite, libqt6sql6-psql")
# The windows are laid out for Calibri and Arial: their metric-compatible free fonts (Carlito,
# Liberation Sans) keep the texts inside their places.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-crosextra-carlito, fonts-liberation2")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The packaged programs are stripped; their debug symbols go to vro-dbgsym (a .ddeb beside the
# .deb, found by build id under /usr/lib/debug/.build-id). CPack splits them off itself: the
# programs are installed unstripped (CPACK_STRIP_FILES off), or there would be nothing to split.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/RepairDebugSymbolsPackage.cmake")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${PROJECT_SOURCE_DIR}/packaging/postinst")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
