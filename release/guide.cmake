# The user guide NAVOD.TXT, from release/navod.txt.in, for the editions of
# this build: it lists them, RV3.EXE and RV27.EXE with their years, and
# on Linux rv3, rv27, rv3-gtk and rv27-gtk, lists the files of the ZIP
# and counts them, and gives its examples with the newest edition.  The Windows build (release/release.cmake) and the Linux one
# (release/deb.cmake) each write it for their packages.

# Czech words for how many files the ZIP holds: "tři soubory".
function(rv_czech_file_count count out)
  set(words "" "jeden soubor" "dva soubory" "tři soubory" "čtyři soubory" "pět souborů"
            "šest souborů" "sedm souborů" "osm souborů" "devět souborů" "deset souborů")
  list(LENGTH words known)
  if(count LESS known)
    list(GET words ${count} text)
  else()
    set(text "${count} souborů")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A line of the guide's lists: two blanks, the name in a column of
# twelve, the text.
function(rv_guide_line name text out)
  string(LENGTH "${name}" length)
  math(EXPR pad "12 - ${length}")
  string(REPEAT " " ${pad} blanks)
  set(${out} "  ${name}${blanks}${text}\n" PARENT_SCOPE)
endfunction()

# Writes the guide for this build's editions to output.
function(rv_configure_guide output)
  set(years ${RV_EDITION_YEAR} ${RV_MORE_EDITIONS})
  list(SORT years COMPARE NATURAL)
  set(RV_GUIDE_EDITION_LINES "")
  set(RV_GUIDE_ZIP_FILES "")
  set(terminal)
  set(desktop)
  foreach(year IN LISTS years)
    rv_edition_base_name(${year} name)
    rv_guide_line(${name}.EXE "texty roku ${year}" line)
    string(APPEND RV_GUIDE_EDITION_LINES "${line}")
    rv_guide_line(${name}.EXE "program s texty roku ${year}" line)
    string(APPEND RV_GUIDE_ZIP_FILES "${line}")
    string(TOLOWER ${name} name)
    list(APPEND terminal ${name})
    list(APPEND desktop ${name}-gtk)
  endforeach()
  rv_guide_line(NAVOD.TXT "tento návod" line)
  string(APPEND RV_GUIDE_ZIP_FILES "${line}")
  rv_guide_line(DIAR.TXT "ukázka souboru s připomínkami, upravte si ji podle sebe" line)
  string(APPEND RV_GUIDE_ZIP_FILES "${line}")
  list(LENGTH years count)
  math(EXPR count "${count} + 2")
  rv_czech_file_count(${count} RV_GUIDE_ZIP_COUNT)
  list(JOIN terminal ", " RV_GUIDE_LINUX_TERMINAL)
  list(JOIN desktop ", " RV_GUIDE_LINUX_DESKTOP)

  list(GET years -1 RV_GUIDE_NEWEST_YEAR)
  rv_edition_base_name(${RV_GUIDE_NEWEST_YEAR} name)
  set(RV_GUIDE_NEWEST ${name}.EXE)
  string(TOLOWER ${name} RV_GUIDE_NEWEST_LINUX)
  rv_two_digit_year(${RV_GUIDE_NEWEST_YEAR} RV_GUIDE_NEWEST_YY)
  configure_file(${CMAKE_SOURCE_DIR}/release/navod.txt.in ${output} @ONLY)
endfunction()
