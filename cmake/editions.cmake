# Editions: each carries the texts of one year, from the folder of month
# files named by that year (texts/data/2003), and is named by it: RV3.EXE
# and RV27.EXE on Windows, rv3 and rv27 on a terminal, RV.EXE and rv for
# 2001.  The program makes the same names when it looks for the other
# years' editions beside itself (EditionFileName in editions/editions.cpp).

set(RV_TEXT_FOLDERS ${CMAKE_SOURCE_DIR}/texts/data CACHE PATH
    "Folder of the years' folders of month files (texts/data)")

# The name of the edition of year without suffix, as Windows writes it:
# RV for 2001, RV3 for 2003, RV27 for 2027.
function(rv_edition_base_name year out)
  if(year EQUAL 2001)
    set(number "")
  else()
    math(EXPR number "${year} - 2000")
  endif()
  set(${out} "RV${number}" PARENT_SCOPE)
endfunction()

# The file name of the edition of year, as the program looks for it.
function(rv_edition_file_name year out)
  rv_edition_base_name(${year} name)
  if(WIN32)
    set(${out} "${name}.EXE" PARENT_SCOPE)
  else()
    string(TOLOWER ${name} name)
    set(${out} "${name}" PARENT_SCOPE)
  endif()
endfunction()

# The year as a date may write it in two digits (03 for 2003, 27 for
# 2027), for the examples of the guide and the manual pages; the whole
# year where two digits would name another (1991 to 1999 for 91 to 99).
function(rv_two_digit_year year out)
  if(year GREATER_EQUAL 2000 AND year LESS_EQUAL 2090)
    math(EXPR short "${year} - 2000")
    if(short LESS 10)
      set(short 0${short})
    endif()
  else()
    set(short ${year})
  endif()
  set(${out} ${short} PARENT_SCOPE)
endfunction()

# Stops the configuration unless year is a year of an edition.
function(rv_check_edition_year year what)
  if(NOT year MATCHES "^[0-9]+$" OR year LESS 2001 OR year GREATER 65535)
    message(FATAL_ERROR "${what} must be a year from 2001 on: ${year}")
  endif()
endfunction()

# True when folder holds the twelve month files 01.txt ... 12.txt.
function(rv_texts_complete folder out)
  set(${out} TRUE PARENT_SCOPE)
  foreach(month 01 02 03 04 05 06 07 08 09 10 11 12)
    if(NOT EXISTS ${folder}/${month}.txt)
      set(${out} FALSE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# The years of texts/data's folders whose twelve month files are there,
# oldest first.  A year still being written is left out, with a note.
function(rv_complete_years out)
  file(GLOB folders LIST_DIRECTORIES true RELATIVE ${RV_TEXT_FOLDERS} ${RV_TEXT_FOLDERS}/*)
  list(SORT folders COMPARE NATURAL)
  set(years)
  foreach(name IN LISTS folders)
    if(name MATCHES "^[0-9]+$" AND NOT name LESS 2001 AND IS_DIRECTORY ${RV_TEXT_FOLDERS}/${name})
      rv_texts_complete(${RV_TEXT_FOLDERS}/${name} complete)
      if(complete)
        list(APPEND years ${name})
      else()
        message(STATUS "Editions: ${RV_TEXT_FOLDERS}/${name} lacks month files; no edition of ${name}")
      endif()
    endif()
  endforeach()
  set(${out} ${years} PARENT_SCOPE)
endfunction()

# The date the texts of folder were finished, D.M.YYYY, which stands as
# the edition's FileVersion: the first line of the folder's file
# "finished", or else the date of the last commit that changed the
# folder, so that a year's texts make an edition as soon as they are in.
function(rv_texts_finished folder out)
  set(date "")
  if(EXISTS ${folder}/finished)
    file(STRINGS ${folder}/finished date LIMIT_COUNT 1)
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${folder}/finished)
    set(source ${folder}/finished)
  else()
    find_package(Git QUIET)
    if(GIT_FOUND)
      execute_process(
        COMMAND ${GIT_EXECUTABLE} log -1 --format=%cd --date=format:%-d.%-m.%Y -- .
        WORKING_DIRECTORY ${folder}
        OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    set(source "the last commit that changed ${folder}")
  endif()
  if(NOT date MATCHES "^[1-9][0-9]?\\.[1-9][0-9]?\\.[0-9][0-9][0-9][0-9]$")
    message(FATAL_ERROR "No date for the texts of ${folder}: write the day they were "
                        "finished, as 20.10.2002, into ${folder}/finished "
                        "(found \"${date}\" in ${source})")
  endif()
  set(${out} ${date} PARENT_SCOPE)
endfunction()

# The program's logic for the edition of year, with the texts of folder:
# the static library target, compiled with that year and its table.
# TABLE is where the generated table goes.
function(rv_add_logic target year folder table)
  rv_texts_complete(${folder} complete)
  if(NOT complete)
    message(FATAL_ERROR "The edition of ${year} needs its texts: ${folder} has not "
                        "the twelve month files 01.txt ... 12.txt")
  endif()
  file(GLOB months CONFIGURE_DEPENDS ${folder}/*.txt)
  add_custom_command(
    OUTPUT ${table}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/texts/gen_table.py ${folder} ${table}
    DEPENDS ${CMAKE_SOURCE_DIR}/texts/gen_table.py ${months}
    COMMENT "Generating the daily text table of ${year}"
    VERBATIM)
  add_library(${target} STATIC
    ${CMAKE_SOURCE_DIR}/app/cmdline.cpp
    ${CMAKE_SOURCE_DIR}/app/driver.cpp
    ${CMAKE_SOURCE_DIR}/app/runstate.cpp
    ${CMAKE_SOURCE_DIR}/texts/daytexts.cpp
    ${table}
    ${CMAKE_SOURCE_DIR}/textfile/codec.cpp
    ${CMAKE_SOURCE_DIR}/textfile/textfile.cpp
    ${CMAKE_SOURCE_DIR}/reminders/reminders.cpp
    ${CMAKE_SOURCE_DIR}/editions/editions.cpp)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/texts)
  target_compile_definitions(${target} PRIVATE RV3_HOME_PAGE="${RV3_HOME_PAGE}"
                                       PUBLIC RV_EDITION_YEAR=${year})
endfunction()
