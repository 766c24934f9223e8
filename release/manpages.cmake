# The manual pages, one of each kind for every edition built, each
# speaking of its own year: rv3(1), rv27(1), ... for the terminal, in the
# install component "terminal" (the package ranovka), and rv3-gtk(1),
# rv27-gtk(1), ... for the desktop, in "desktop" (ranovka-gtk), each in
# English (share/man/man1) and in Czech (share/man/cs/man1).  They are
# made from one template of each kind and language in release/man/, with
# the edition's year and names, the editions of this build and the
# release's number filled in.

include(GNUInstallDirs)
set(RV_MAN_TEMPLATES ${CMAKE_SOURCE_DIR}/release/man)

# The editions of this build as a page lists them, oldest first:
# "rv3 (2003), rv27 (2027)", each name followed by suffix.
function(rv_manual_edition_list suffix out)
  set(years ${RV_EDITION_YEAR} ${RV_MORE_EDITIONS})
  list(SORT years COMPARE NATURAL)
  set(list)
  foreach(year IN LISTS years)
    rv_edition_base_name(${year} name)
    string(TOLOWER ${name} name)
    list(APPEND list "${name}${suffix} (${year})")
  endforeach()
  list(JOIN list ", " list)
  set(${out} "${list}" PARENT_SCOPE)
endfunction()

rv_manual_edition_list("" RV_MAN_EDITIONS)
rv_manual_edition_list("\\-gtk" RV_MAN_DESKTOP_EDITIONS)

# The pages of the edition of year: the terminal's, and the desktop's in a
# desktop build.
function(rv_manual_pages year)
  set(RV_MAN_YEAR ${year})
  rv_edition_base_name(${year} RV_MAN_TITLE)
  string(TOLOWER ${RV_MAN_TITLE} RV_MAN_NAME)
  set(RV_MAN_WINDOWS ${RV_MAN_TITLE}.EXE)
  rv_two_digit_year(${year} RV_MAN_YY)
  # The example of another year: the newest other edition built, which
  # this one starts beside itself, or else the next year.
  set(others ${RV_EDITION_YEAR} ${RV_MORE_EDITIONS})
  list(REMOVE_ITEM others ${year})
  if(others)
    list(SORT others COMPARE NATURAL ORDER DESCENDING)
    list(GET others 0 RV_MAN_OTHER_YEAR)
  else()
    math(EXPR RV_MAN_OTHER_YEAR "${year} + 1")
  endif()
  rv_edition_base_name(${RV_MAN_OTHER_YEAR} RV_MAN_OTHER_NAME)
  string(TOLOWER ${RV_MAN_OTHER_NAME} RV_MAN_OTHER_NAME)

  set(kinds terminal)
  if(RV3_DESKTOP)
    list(APPEND kinds desktop)
  endif()
  foreach(kind IN LISTS kinds)
    set(page ${RV_MAN_NAME})
    if(kind STREQUAL "desktop")
      set(page ${RV_MAN_NAME}-gtk)
    endif()
    configure_file(${RV_MAN_TEMPLATES}/${kind}.1.in ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
    configure_file(${RV_MAN_TEMPLATES}/${kind}.cs.1.in ${CMAKE_BINARY_DIR}/man/cs/${page}.1
                   @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
            COMPONENT ${kind})
    install(FILES ${CMAKE_BINARY_DIR}/man/cs/${page}.1
            DESTINATION ${CMAKE_INSTALL_MANDIR}/cs/man1 COMPONENT ${kind})
  endforeach()
endfunction()

foreach(year IN LISTS RV_EDITION_YEAR RV_MORE_EDITIONS)
  rv_manual_pages(${year})
endforeach()
