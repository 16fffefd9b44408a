# Writes the desktop entry at install time, once the prefix is known (`cmake --install
# --prefix` may give it only then). Included by the install script after it has set
# NOMVEX_ENTRY_TEMPLATE, NOMVEX_BINDIR and NOMVEX_DATADIR.

# The program's path as one argument of the Exec key: a path with a character that the
# key reserves (a space, a quote, `$`, ...) is quoted, with `"`, `` ` ``, `$` and `\`
# escaped inside the quotes; `%` is doubled everywhere. The key's value is a string as well,
# whose own escapes come on top.
set(exec "${CMAKE_INSTALL_PREFIX}/${NOMVEX_BINDIR}/nomvex")
string(REPLACE "%" "%%" exec "${exec}")
if(exec MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\n" "\\n" exec "${exec}")
string(REPLACE "\t" "\\t" exec "${exec}")
string(REPLACE "\r" "\\r" exec "${exec}")

file(READ "${NOMVEX_ENTRY_TEMPLATE}" entry)
string(REPLACE "@NOMVEX_EXEC@" "${exec}" entry "${entry}")

# Written straight to where it is installed, so that an install writes nothing into the
# build folder for it (a read-only build folder, or two installs of one build at once).
set(entry_file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${NOMVEX_DATADIR}/applications/nomvex.desktop")
message(STATUS "Installing: ${entry_file}")
file(WRITE "${entry_file}" "${entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry_file}")
