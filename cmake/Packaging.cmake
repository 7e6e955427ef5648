# Installation layout and the Debian package.
include(GNUInstallDirs)

foreach(program vro vro-cli vro-monitor-sim)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(FILES packaging/vro.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/vro.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# udev rules belong under /lib/udev/rules.d whatever the prefix.
install(FILES packaging/70-vro-ft260.rules DESTINATION /lib/udev/rules.d)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "VRO maintainers <vro@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Read-out, charts and configuration of the VRO radon monitor")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Reads the stored measurements of a VRO radon monitor of either generation\n (serial port or USB-HID UART bridge), saves them as .csv/.txt tables, shows\n them as charts, starts new series and configures the monitor.\n .\n Access rights: first-generation monitors (serial port) need the user in the\n 'dialout' group; second-generation monitors (USB bridge 0403:6030) are given\n to the desktop user by the installed udev rule, and to members of the\n 'plugdev' group also without a desktop session (cron, remote logins).\n Join both with: sudo usermod -aG dialout,plugdev USER, then log in again.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${PROJECT_SOURCE_DIR}/packaging/postinst")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
