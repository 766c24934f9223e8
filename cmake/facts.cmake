# build-facts.sh in the build tree: what the scripts need to know of it,
# written here so that no script reads CMakeCache.txt or works a value out
# again.  Shell assignments, one a line, each value in single quotes:
# tools/*.sh and bench/run.sh source the file, the Python checks read it
# (tests/build_facts.py).
#
#   RV_PYTHON         the interpreter of the build and of the checks
#   RV_TEXT_FOLDERS   the folder of the years' folders of month files
#   RV_HOME_PAGE      the home page the programs offer
#   RV_EDITIONS       the editions built here, year:file name, blank-separated;
#                     the first is RV_EDITION_YEAR's, the one tested here

function(rv_shell_word value out)
  string(REPLACE "'" "'\\''" value "${value}")
  set(${out} "'${value}'" PARENT_SCOPE)
endfunction()

set(editions)
foreach(year IN LISTS RV_EDITION_YEAR RV_MORE_EDITIONS)
  rv_edition_file_name(${year} name)
  list(APPEND editions "${year}:${name}")
endforeach()
list(JOIN editions " " editions)

set(facts "# Written by CMake (cmake/facts.cmake); what the scripts read of this build tree.\n")
foreach(pair "RV_PYTHON;${Python3_EXECUTABLE}" "RV_TEXT_FOLDERS;${RV_TEXT_FOLDERS}"
             "RV_HOME_PAGE;${RV3_HOME_PAGE}" "RV_EDITIONS;${editions}")
  list(GET pair 0 name)
  list(GET pair 1 value)
  rv_shell_word("${value}" word)
  string(APPEND facts "${name}=${word}\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/build-facts.sh CONTENT "${facts}")
