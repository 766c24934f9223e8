# What the terminal build installs besides its programs, which is what
# the Debian package holds (tools/deb.sh packs an install to /usr):
#
#   share/man/man1/rv3.1, share/man/cs/man1/rv3.1   the manual page, English and Czech
#   share/man/.../rv27.1 -> rv3.1                   the same page for every other edition
#   share/doc/ranovka/copyright
#   share/doc/ranovka/examples/DIAR.TXT             the commented sample reminder file
#
# and, in the build tree, deb/control: the package's control file with
# what CMake knows filled in (the version, the editions); tools/deb.sh
# fills in what only the build shows.

include(GNUInstallDirs)
set(RV_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/ranovka)
set(RV_DEB_MAINTAINER "Sdružení přátel Ranovky <ranovka@example.org>" CACHE STRING
    "Maintainer of the Debian package: a name and an address in angle brackets")

# One page serves all editions: they are one program with another year's
# texts, which the page says.  The other editions' pages are links to it.
# The pages carry the release's number, filled in here.
configure_file(${CMAKE_SOURCE_DIR}/release/rv3.1.in ${CMAKE_BINARY_DIR}/rv3.1 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/release/rv3.cs.1.in ${CMAKE_BINARY_DIR}/rv3.cs.1 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/rv3.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/rv3.cs.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/cs/man1
        RENAME rv3.1)
set(editions)
set(links)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man)
foreach(year IN LISTS RV_EDITION_YEAR RV_MORE_EDITIONS)
  rv_edition_file_name(${year} name)
  list(APPEND editions "${name} (${year})")
  if(NOT name STREQUAL "rv3")
    file(CREATE_LINK rv3.1 ${CMAKE_BINARY_DIR}/man/${name}.1 SYMBOLIC)
    list(APPEND links ${CMAKE_BINARY_DIR}/man/${name}.1)
  endif()
endforeach()
# A link is installed as a link.
if(links)
  foreach(folder man1 cs/man1)
    install(FILES ${links} DESTINATION ${CMAKE_INSTALL_MANDIR}/${folder})
  endforeach()
endif()

# The sample reminder file in the bytes the program reads, Windows-1250,
# the same file as the Windows package's DIAR.TXT.
set(sample ${CMAKE_BINARY_DIR}/doc/DIAR.TXT)
add_custom_command(
  OUTPUT ${sample}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/release/cp1250.py
          ${CMAKE_SOURCE_DIR}/release/diar.txt ${sample}
  DEPENDS ${CMAKE_SOURCE_DIR}/release/cp1250.py ${CMAKE_SOURCE_DIR}/release/diar.txt
  COMMENT "Converting the sample DIAR.TXT to Windows-1250"
  VERBATIM)
add_custom_target(sample_reminders ALL DEPENDS ${sample})
install(FILES ${sample} DESTINATION ${RV_DOC_DIR}/examples)
install(FILES ${CMAKE_SOURCE_DIR}/release/deb/copyright DESTINATION ${RV_DOC_DIR})

list(JOIN editions ", " RV_DEB_EDITIONS)
configure_file(${CMAKE_SOURCE_DIR}/release/deb/control.in ${CMAKE_BINARY_DIR}/deb/control
               @ONLY)
