# The installer, ranovka-setup-<version>.exe, beside the programs: made
# by makensis from release/installer.nsi with what this tree builds.
# Included by release.cmake, where programs and years list the editions.
#
# makensis gets the facts through installer.nsh, written here: the
# version, the maker, the home page, the editions and the newest of
# them, which the shortcuts start, and where the files lie.

find_program(MAKENSIS makensis REQUIRED)

set(RV_INSTALLER_NAME
    ranovka-setup-${RV_PRODUCT_VERSION}.exe)
set(RV_INSTALLER ${CMAKE_BINARY_DIR}/${RV_INSTALLER_NAME})

set(newest_year 0)
set(install_lines)
set(remove_lines)
foreach(year IN LISTS years)
  rv_edition_file_name(${year} name)
  string(APPEND install_lines "  File \"${CMAKE_BINARY_DIR}/${name}\"\n")
  string(APPEND remove_lines "  Delete \"$INSTDIR\\${name}\"\n")
  if(year GREATER newest_year)
    set(newest_year ${year})
    set(newest ${name})
  endif()
endforeach()

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/installer.nsh CONTENT [[
; Written by release/installer.cmake: what release/installer.nsi installs.
!define RV_VERSION "@RV_PRODUCT_VERSION@"
!define RV_VERSION4 "@PROJECT_VERSION@"
!define RV_VERSION_COMMAS "@PROJECT_VERSION_MAJOR@,@PROJECT_VERSION_MINOR@,@PROJECT_VERSION_PATCH@,@PROJECT_VERSION_TWEAK@"
!define RV_VERSION_MAJOR @PROJECT_VERSION_MAJOR@
!define RV_VERSION_MINOR @PROJECT_VERSION_MINOR@
!define RV_COMPANY "@RV_COMPANY@"
!define RV_COPYRIGHT "@RV_COPYRIGHT@"
!define RV_HOME_PAGE "@RV3_HOME_PAGE@"
!define RV_OUT_FILE "@RV_INSTALLER@"
!define RV_OUT_NAME "@RV_INSTALLER_NAME@"
!define RV_ICON "@RV3_ICON@"
!define RV_FILES "@CMAKE_BINARY_DIR@/release"
!define RV_NEWEST "@newest@"
!macro RV_INSTALL_EDITIONS
@install_lines@!macroend
!macro RV_REMOVE_EDITIONS
@remove_lines@!macroend
]] @ONLY)

set(edition_files)
foreach(program IN LISTS programs)
  list(APPEND edition_files $<TARGET_FILE:${program}>)
endforeach()
add_custom_command(
  OUTPUT ${RV_INSTALLER}
  COMMAND ${MAKENSIS} -V2 -WX -INPUTCHARSET UTF8 -DRV_DEFINES=${CMAKE_BINARY_DIR}/installer.nsh
          ${RV3_RELEASE_DIR}/installer.nsi
  DEPENDS ${RV3_RELEASE_DIR}/installer.nsi ${CMAKE_BINARY_DIR}/installer.nsh
          ${edition_files} ${RV3_RELEASE_TEXTS} ${RV3_ICON}
  COMMENT "Making the installer ${RV_INSTALLER_NAME}"
  VERBATIM)
add_custom_target(installer ALL DEPENDS ${RV_INSTALLER})
