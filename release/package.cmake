# Run by CPack (External generator) once the package's files are staged:
# packs them with release/make_zip.py into ${CPACK_PACKAGE_FILE_NAME}.zip,
# which CPack then copies to its package folder.
set(archive ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip)
execute_process(
  COMMAND ${CPACK_RV3_PYTHON} ${CPACK_RV3_MAKE_ZIP} ${CPACK_TEMPORARY_DIRECTORY} ${archive}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make_zip.py failed: ${status}")
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES ${archive})
