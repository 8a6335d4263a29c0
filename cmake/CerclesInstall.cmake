# What `cmake --install` puts in place: the two programs, their desktop integration, manual
# pages and the package's documentation. Qt, its translations and the fonts are the system's.
include(GNUInstallDirs)
find_program(GZIP gzip REQUIRED)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS cercles cercles-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

add_subdirectory(data)
add_subdirectory(doc/man)

# Debian keeps a package's copyright and changelog under its own name, not the project's.
set(CERCLES_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/cercles)
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
  COMMAND sh -c "${GZIP} -9nc '${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog' > '${changelog}'"
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(cercles_changelog ALL DEPENDS ${changelog})
install(FILES packaging/copyright ${changelog} DESTINATION ${CERCLES_DOC_DIR})
