# The release package: a ZIP holding the editions built in this tree
# (RV3.EXE, and RV27.EXE and the others when RV_EDITIONS names them), the
# user guide NAVOD.TXT and the sample reminder file DIAR.TXT, all at its
# root.
#
# The two text files are kept here as UTF-8 with LF line ends and turned
# into Windows-1250 with CR LF, which Notepad on a Czech Windows shows
# right and which the program reads DIAR.TXT as; the guide gets the
# version and the editions filled in first (release/guide.cmake).
# `cmake --install` puts the three files at the root of its prefix; CPack
# stages them the same way and release/package.cmake packs them.  Its ZIP
# generator is not used: its entries come in the order the file system
# lists the staging folder and carry the builder's user and group ids,
# so two builds need not give the same bytes.  tools/release.sh is the
# one command that builds the package.

set(RV3_RELEASE_DIR ${CMAKE_SOURCE_DIR}/release)
include(${RV3_RELEASE_DIR}/guide.cmake)
rv_configure_guide(${CMAKE_BINARY_DIR}/navod.txt)
set(RV3_RELEASE_TEXTS)
foreach(pair "${CMAKE_BINARY_DIR}/navod.txt;NAVOD.TXT" "${RV3_RELEASE_DIR}/diar.txt;DIAR.TXT")
  list(GET pair 0 source)
  list(GET pair 1 target)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/release/${target}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/release
    COMMAND Python3::Interpreter ${RV3_RELEASE_DIR}/cp1250.py
            ${source} ${CMAKE_BINARY_DIR}/release/${target}
    DEPENDS ${RV3_RELEASE_DIR}/cp1250.py ${source}
    COMMENT "Converting ${target} to Windows-1250"
    VERBATIM)
  list(APPEND RV3_RELEASE_TEXTS ${CMAKE_BINARY_DIR}/release/${target})
endforeach()
add_custom_target(release_texts ALL DEPENDS ${RV3_RELEASE_TEXTS})

set(programs RV3)
set(years ${RV_EDITION_YEAR})
foreach(year IN LISTS RV_MORE_EDITIONS)
  list(APPEND programs edition_${year})
  list(APPEND years ${year})
endforeach()
install(TARGETS ${programs} RUNTIME DESTINATION .)
include(${RV3_RELEASE_DIR}/installer.cmake)
install(FILES ${RV3_RELEASE_TEXTS} DESTINATION .)

set(CPACK_GENERATOR External)
set(CPACK_PACKAGE_NAME ranovka)
set(CPACK_PACKAGE_VERSION ${RV_PRODUCT_VERSION})
# ranovka-2003-VERSION.zip, ranovka-2003-2027-VERSION.zip: the years inside.
list(JOIN years - years)
set(CPACK_PACKAGE_FILE_NAME ranovka-${years}-${CPACK_PACKAGE_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX "")
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${RV3_RELEASE_DIR}/package.cmake)
set(CPACK_RV3_PYTHON ${Python3_EXECUTABLE})
set(CPACK_RV3_MAKE_ZIP ${RV3_RELEASE_DIR}/make_zip.py)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
