# Writes the desktop entry at install time, once the prefix is known (`cmake --install
# --prefix` may give it only then). Included by the install script after it has set
# NOMVEX_ENTRY_TEMPLATE, NOMVEX_ENTRY_WORK, NOMVEX_BINDIR and NOMVEX_DATADIR.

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

# Each prefix writes its entry in a folder of its own: installs of one build into two
# prefixes at once (the tests do that) would otherwise hand each other their entries.
string(MD5 prefix_key "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(entry_file "${NOMVEX_ENTRY_WORK}/${prefix_key}/nomvex.desktop")
file(WRITE "${entry_file}" "${entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${NOMVEX_DATADIR}/applications"
     TYPE FILE FILES "${entry_file}")
