# What the Linux build installs besides its programs, in the install
# component "terminal" with them, which the Debian package ranovka holds
# (debian/rules; cmake/desktop.cmake has the component "desktop"):
#
#   share/man/man1/rv3.1, share/man/cs/man1/rv3.1   the manual page, English and Czech,
#   share/man/.../rv27.1, ...                       and one for every other edition
#                                                   (release/manpages.cmake)
#   share/doc/ranovka/NAVOD.TXT                     the user guide in Czech, UTF-8
#   share/doc/ranovka/examples/DIAR.TXT             the commented sample reminder file,
#                                                   UTF-8 with LF line ends
#
# and, in the build tree, deb/substvars: what the packages' control
# fields take from the build (debian/control), the home page and the
# editions.

include(GNUInstallDirs)
set(RV_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/ranovka)

# debian/rules gives the version of debian/changelog, which must be the
# program's: a new version of the program needs its changelog entry.
if(DEFINED RV_DEB_VERSION AND NOT RV_DEB_VERSION STREQUAL RV_PRODUCT_VERSION)
  message(FATAL_ERROR "debian/changelog is at version ${RV_DEB_VERSION}, the program "
                      "(project(VERSION) in CMakeLists.txt) at ${RV_PRODUCT_VERSION}: "
                      "add the changelog entry of ${RV_PRODUCT_VERSION} (dch -v)")
endif()

include(${CMAKE_SOURCE_DIR}/release/manpages.cmake)
set(editions)
set(desktop_editions)
foreach(year IN LISTS RV_EDITION_YEAR RV_MORE_EDITIONS)
  rv_edition_file_name(${year} name)
  list(APPEND editions "${name} (${year})")
  list(APPEND desktop_editions "${name}-gtk (${year})")
endforeach()

# The sample reminder file as it is kept here, UTF-8 with LF line ends,
# which a Linux terminal and editor show right and the program reads as
# well as the Windows package's Windows-1250 with CR LF.
install(FILES ${CMAKE_SOURCE_DIR}/release/diar.txt DESTINATION ${RV_DOC_DIR}/examples
        RENAME DIAR.TXT COMPONENT terminal)
# The guide of the Windows package, which tells the Linux packages too.
include(${CMAKE_SOURCE_DIR}/release/guide.cmake)
rv_configure_guide(${CMAKE_BINARY_DIR}/doc/NAVOD.TXT)
install(FILES ${CMAKE_BINARY_DIR}/doc/NAVOD.TXT DESTINATION ${RV_DOC_DIR} COMPONENT terminal)

list(JOIN editions ", " editions)
list(JOIN desktop_editions ", " desktop_editions)
file(WRITE ${CMAKE_BINARY_DIR}/deb/substvars
     "ranovka:HomePage=${RV3_HOME_PAGE}\n"
     "ranovka:Editions=${editions}\n"
     "ranovka:DesktopEditions=${desktop_editions}\n")
