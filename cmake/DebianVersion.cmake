# The version lives in project() alone; debian/changelog must name the same one, as dpkg takes
# the package's version from there and cannot be told it otherwise. Checked at configure time,
# so that a new project version without a changelog entry fails the build at once.
include_guard(GLOBAL)

set(_changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
if(EXISTS ${_changelog})
  file(STRINGS ${_changelog} _first LIMIT_COUNT 1)
  if(NOT _first MATCHES "^nomvex \\(([^)]+)\\)")
    message(FATAL_ERROR "debian/changelog does not begin with an entry of nomvex: ${_first}")
  endif()
  # The package is native (debian/source/format): its version is the project's, as it is.
  if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "debian/changelog names version ${CMAKE_MATCH_1}, but the project is "
                        "${PROJECT_VERSION}: add a changelog entry (dch -v ${PROJECT_VERSION})")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_changelog})
endif()
