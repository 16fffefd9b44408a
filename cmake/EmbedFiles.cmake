# Writes a C++ source that holds files' bytes, for a library that must carry them with it:
#   cmake -DOUTPUT=out.cpp -DFOLDER=dir -DNAMES=a.png,b.png -DHEADER=path/of/Declaring.h
#         -DNAMESPACE=nomvex::controls -DFUNCTION=Name -P EmbedFiles.cmake
# The source defines `std::span<const EmbeddedFile> FUNCTION()`, the files in the order
# named, each with its name; HEADER declares EmbeddedFile and the function.
string(REPLACE "," ";" names "${NAMES}")
set(arrays "")
set(entries "")
set(index 0)
foreach(name IN LISTS names)
  file(READ "${FOLDER}/${name}" hex HEX)
  string(LENGTH "${hex}" digits)
  if(digits EQUAL 0)
    message(FATAL_ERROR "${FOLDER}/${name} is empty")
  endif()
  # Sixteen bytes a line (CMake's expressions have no counted repeats).
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "const unsigned char kFile${index}[] = {\n    ${bytes}\n};\n")
  string(APPEND entries "    {\"${name}\", kFile${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.new"
  "// Made by cmake/EmbedFiles.cmake from ${FOLDER}; rebuilt when the files change.\n\n"
  "#include \"${HEADER}\"\n\n"
  "namespace ${NAMESPACE} {\n\n"
  "namespace {\n\n"
  "${arrays}\n"
  "const EmbeddedFile kFiles[] = {\n${entries}};\n\n"
  "}  // namespace\n\n"
  "std::span<const EmbeddedFile> ${FUNCTION}() {\n"
  "    return kFiles;\n"
  "}\n\n"
  "}  // namespace ${NAMESPACE}\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
