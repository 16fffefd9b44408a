# The desktop install: the program in a folder of its own with everything it reads from there,
# a link to it on the PATH, and the entry and icon by which a desktop lists it.
#
#   <prefix>/lib/nomvex/           nomvex, nomvex-sound.so, nomvex-fonts.conf, NOMVEX.HLP
#   <prefix>/bin/nomvex            a relative link to lib/nomvex/nomvex
#   <prefix>/share/applications/nomvex.desktop
#   <prefix>/share/icons/hicolor/<n>x<n>/apps/nomvex.png
#   <prefix>/bin/nomvex-rename     the command line (tools/)
#   <prefix>/share/man/man1/nomvex.1.gz, nomvex-rename.1.gz
#   <prefix>/share/metainfo/example.tarnwick.nomvex.metainfo.xml
#   <prefix>/share/bash-completion/completions/nomvex-rename
#
# The program finds its folder from its own executable (/proc/self/exe, past the link), so the
# prefix may be any folder, and staging with DESTDIR works.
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
  set(NOMVEX_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(NOMVEX_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
")
install(SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/DesktopEntry.cmake)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/nomvex-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME nomvex.png)
endforeach()

# The man pages, turned into roff from their scdoc sources and compressed as man reads them
# (dh_installman would compress them too, but a plain `cmake --install` should give the same).
find_program(NOMVEX_SCDOC scdoc REQUIRED)
find_program(NOMVEX_GZIP gzip REQUIRED)
set(man_pages "")
foreach(page nomvex.1 nomvex-rename.1)
  set(source ${PROJECT_SOURCE_DIR}/assets/man/${page}.scd)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz)
  # gzip -n keeps the name and time out of the file, so that builds are reproducible.
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
    COMMAND sh -c "\"$0\" < \"$1\" | \"$2\" -9n > \"$3\"" ${NOMVEX_SCDOC} ${source}
            ${NOMVEX_GZIP} ${output}
    DEPENDS ${source}
    COMMENT "Writing the man page ${page}"
    VERBATIM)
  list(APPEND man_pages ${output})
endforeach()
add_custom_target(nomvex_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The AppStream metainfo, by which software centres show the program; its version is the
# project's.
set(NOMVEX_RELEASE_DATE 2026-12-18)
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/WebAddress.h web_address_line REGEX "kWebAddress =")
string(REGEX REPLACE ".*\"(.*)\".*" "\\1" NOMVEX_WEB_ADDRESS "${web_address_line}")
if(NOT NOMVEX_WEB_ADDRESS MATCHES "^https?://[^\" ]+$")
  message(FATAL_ERROR "app/WebAddress.h gives no web address for the metainfo: ${web_address_line}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/assets/example.tarnwick.nomvex.metainfo.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/example.tarnwick.nomvex.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/example.tarnwick.nomvex.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES ${PROJECT_SOURCE_DIR}/assets/completion/nomvex-rename
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
