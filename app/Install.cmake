# The desktop install: the program in a folder of its own with everything it reads from there,
# a link to it on the PATH, and the entry and icon by which a desktop lists it.
#
#   <prefix>/lib/nomvex/           nomvex, nomvex-sound.so, nomvex-fonts.conf, NOMVEX.HLP
#   <prefix>/bin/nomvex            a relative link to lib/nomvex/nomvex
#   <prefix>/share/applications/nomvex.desktop
#   <prefix>/share/icons/hicolor/<n>x<n>/apps/nomvex.png
#
# The program finds its folder from its own executable (/proc/self/exe, past the link), so the
# prefix may be any folder, and staging with DESTDIR works.
include(GNUInstallDirs)
set(NOMVEX_INSTALL_PROGRAMDIR "lib/nomvex" CACHE STRING
    "Folder of the program and its files, relative to the install prefix")

install(TARGETS nomvex RUNTIME DESTINATION ${NOMVEX_INSTALL_PROGRAMDIR})
install(TARGETS nomvex_sound LIBRARY DESTINATION ${NOMVEX_INSTALL_PROGRAMDIR})
install(FILES ${NOMVEX_FONT_RULES} DESTINATION ${NOMVEX_INSTALL_PROGRAMDIR})
if(EXISTS ${NOMVEX_HELP_BOOK})
  install(FILES ${NOMVEX_HELP_BOOK} DESTINATION ${NOMVEX_INSTALL_PROGRAMDIR})
endif()

# The link on the PATH is made here as a relative link and installed as it is, so that it
# survives a moved prefix and DESTDIR staging, and is listed with the installed files.
file(RELATIVE_PATH link_target ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${NOMVEX_INSTALL_PROGRAMDIR}/nomvex)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/path-link)
file(CREATE_LINK ${link_target} ${CMAKE_CURRENT_BINARY_DIR}/path-link/nomvex SYMBOLIC)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/path-link/nomvex DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop entry names the program by its full path under the prefix of this install.
install(CODE "
  set(NOMVEX_ENTRY_TEMPLATE \"${PROJECT_SOURCE_DIR}/assets/nomvex.desktop.in\")
  set(NOMVEX_ENTRY_WORK \"${CMAKE_CURRENT_BINARY_DIR}/desktop-entry\")
  set(NOMVEX_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(NOMVEX_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
")
install(SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/DesktopEntry.cmake)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/nomvex-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME nomvex.png)
endforeach()
