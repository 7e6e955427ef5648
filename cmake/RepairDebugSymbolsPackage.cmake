# Run by CPack once the packages are made (CPACK_POST_BUILD_SCRIPTS). CPack 3.25 writes the md5sums
# of the -dbgsym package with the absolute paths of its staging folder, marks the .debug files
# executable and gives the package no documentation folder. Debian's own -dbgsym packages list
# their files relative to the root, install them 0644, and have /usr/share/doc/<name>-dbgsym as a
# link to the main package's folder (copyright, changelog); the package is rebuilt so.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "-dbgsym_[^/]*\\.ddeb$")
    continue()
  endif()
  set(root "${CPACK_TOPLEVEL_DIRECTORY}/dbgsym-rebuilt")
  file(REMOVE_RECURSE "${root}")
  execute_process(COMMAND dpkg-deb -R "${package}" "${root}" COMMAND_ERROR_IS_FATAL ANY)
  file(MAKE_DIRECTORY "${root}/usr/share/doc")
  file(CREATE_LINK "${CPACK_PACKAGE_NAME}" "${root}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym" SYMBOLIC)
  file(GLOB_RECURSE debug_files RELATIVE "${root}" "${root}/usr/lib/debug/*")
  set(sums "")
  foreach(debug_file IN LISTS debug_files)
    file(MD5 "${root}/${debug_file}" sum)
    string(APPEND sums "${sum}  ${debug_file}\n")
    file(CHMOD "${root}/${debug_file}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endforeach()
  file(WRITE "${root}/DEBIAN/md5sums" "${sums}")
  execute_process(COMMAND dpkg-deb --root-owner-group -b "${root}" "${package}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${root}")
endforeach()
