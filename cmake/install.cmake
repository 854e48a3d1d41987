# What `cmake --install` puts where: the programs, each with its manual page,
# the license, the desktop entry, the AppStream metadata and the icons; and
# the Debian package that CPack makes of them (cpack -G DEB).

# The desktop and AppStream id: the names of the .desktop and .metainfo.xml files.
set(QUORVEDIT_APP_ID org.quorvedit.quorvedit)

# Installs the program target and its manual page docs/TARGET.6 (with
# @PROJECT_VERSION@ filled in), and lists it in the AppStream metadata. Every
# installed program has both: a new one calls quorvedit_install_program(NAME)
# after its add_executable and has its page in docs/NAME.6.
function(quorvedit_install_program target)
  set(page ${PROJECT_SOURCE_DIR}/docs/${target}.6)
  if(NOT EXISTS ${page})
    message(FATAL_ERROR "${target} is installed, so it needs a manual page ${page}")
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  configure_file(${page} ${PROJECT_BINARY_DIR}/man/${target}.6 @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/man/${target}.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  set_property(GLOBAL APPEND PROPERTY QUORVEDIT_PROGRAMS ${target})
endfunction()

# Installs the icon drawn into png (SIZE x SIZE pixels) by the build.
function(quorvedit_install_icon png size)
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME quorvedit.png)
endfunction()

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/quorvedit.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${QUORVEDIT_APP_ID}.desktop)

# The AppStream metadata names every installed program, so it is written once
# all of them are known: the top-level CMakeLists.txt calls this last.
function(quorvedit_install_metainfo)
  get_property(programs GLOBAL PROPERTY QUORVEDIT_PROGRAMS)
  set(QUORVEDIT_PROVIDES "")
  foreach(program ${programs})
    string(APPEND QUORVEDIT_PROVIDES "    <binary>${program}</binary>\n")
  endforeach()
  set(metainfo ${PROJECT_BINARY_DIR}/data/${QUORVEDIT_APP_ID}.metainfo.xml)
  configure_file(${PROJECT_SOURCE_DIR}/data/quorvedit.metainfo.xml ${metainfo} @ONLY)
  install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endfunction()

# The Debian package: the same files under /usr, the binaries stripped, the
# manual pages compressed, with the copyright file and the changelog Debian
# asks for (cmake/package_files.cmake adds those to the staged files). The
# dependencies are dpkg-shlibdeps' versioned ones; the SDL 1.2 on top of SDL2
# (libsdl1.2-compat-shim) provides libsdl1.2debian, so either library serves.
set(QUORVEDIT_CONTACT "the quorvedit developers <quorvedit@example.org>"
    CACHE STRING "The package's maintainer: a name and an address in angle brackets")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvedit)
set(CPACK_PACKAGE_VENDOR "the quorvedit developers")
set(CPACK_PACKAGE_CONTACT "${QUORVEDIT_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUORVEDIT_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# An editor of game data, not a game: the programs are in /usr/bin.
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the staging step reads: the sources, the release date and the contact.
set(CPACK_QUORVEDIT_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_QUORVEDIT_RELEASE_DATE "${QUORVEDIT_RELEASE_DATE}")
set(CPACK_QUORVEDIT_CONTACT "${QUORVEDIT_CONTACT}")
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/package_files.cmake")
# The lines under the summary; CPack indents them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "quorvedit opens a 640x480 window with an 8-bit palette, reads one level of
a game's data directory with the graphics it names, and lets you select,
move, re-kind, duplicate and delete its objects with the mouse and the
keyboard, and save the level. quorvedit-render draws a level into a PNG
picture; quorvedit-sample writes a sample data directory of its own making;
quorvedit-level turns a level into JSON and back, shows its files as text
for git diff and checks it for mistakes.")
include(CPack)
