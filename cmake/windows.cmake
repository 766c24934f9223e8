# RV3.EXE: the GUI-subsystem program with its icon, version record and
# manifest, linked statically so that it needs no DLL beyond Windows' own,
# and reproducible: the same sources give the same bytes.

find_program(IMAGEMAGICK_CONVERT convert REQUIRED)

set(RV3_RESOURCES ${CMAKE_SOURCE_DIR}/resources)
set(RV3_ICON ${CMAKE_BINARY_DIR}/rv3.ico)
set(RV3_RESOURCE_OBJECT ${CMAKE_BINARY_DIR}/rv3res.o)

# The icon, a 32 x 32 and a 16 x 16 image of 16 colours each, drawn in
# XPM.  PaletteAlpha makes ImageMagick write 4-bit images with a
# transparency mask, as the XPM's "None" colour asks.
add_custom_command(
  OUTPUT ${RV3_ICON}
  COMMAND ${IMAGEMAGICK_CONVERT} ${RV3_RESOURCES}/icon32.xpm ${RV3_RESOURCES}/icon16.xpm
          -type PaletteAlpha ${RV3_ICON}
  DEPENDS ${RV3_RESOURCES}/icon32.xpm ${RV3_RESOURCES}/icon16.xpm
  COMMENT "Drawing the program icon"
  VERBATIM)

# The resources go through windres directly: the project's compile options
# are the C++ compiler's and mean nothing to it.
add_custom_command(
  OUTPUT ${RV3_RESOURCE_OBJECT}
  COMMAND ${CMAKE_RC_COMPILER} -I ${CMAKE_BINARY_DIR} -I ${RV3_RESOURCES}
          -O coff ${RV3_RESOURCES}/rv3.rc ${RV3_RESOURCE_OBJECT}
  DEPENDS ${RV3_RESOURCES}/rv3.rc ${RV3_RESOURCES}/rv3.manifest ${RV3_ICON}
  COMMENT "Compiling the program resources"
  VERBATIM)

add_executable(RV3 WIN32 app/main.cpp platform/win32.cpp ${RV3_RESOURCE_OBJECT})
set_target_properties(RV3 PROPERTIES OUTPUT_NAME RV3 SUFFIX .EXE)
# The Windows DLLs it calls: KERNEL32, USER32 and the C runtime msvcrt come
# by default, SHELL32 for ShellExecuteA and OLE32 for the COM set-up.
target_link_libraries(RV3 PRIVATE rv3logic shell32 ole32)

# Small code: unused functions are dropped at the link.  Not so data:
# GCC for Windows puts each zero-filled variable that -fdata-sections
# separates into a .data$ section, stored in the file, instead of .bss,
# which made RV3.EXE larger, not smaller.  Frame pointers stay, since the
# runtime error box's trace follows them (CaptureTrace).
set(RV3_CODE_OPTIONS -Os -ffunction-sections -fno-omit-frame-pointer)
target_compile_options(rv3logic PRIVATE ${RV3_CODE_OPTIONS})
target_compile_options(RV3 PRIVATE ${RV3_CODE_OPTIONS})

# Static C and C++ runtimes, stripped, unused sections dropped, and a zero
# time stamp in the PE header so that a rebuild gives the same file.
set(RV3_LINK_OPTIONS -static -s -Wl,--gc-sections -Wl,--no-insert-timestamp)
target_link_options(RV3 PRIVATE ${RV3_LINK_OPTIONS})

if(RV3_TESTS)
  # The programs of the cases under Wine: the box driver, which runs
  # RV3.EXE and answers its boxes, and the recorder, which stands for
  # another edition and for the web browser.
  add_executable(boxdriver tests/windows/boxdriver.cpp)
  target_link_libraries(boxdriver PRIVATE gdi32)
  add_executable(recorder WIN32 tests/windows/recorder.cpp)
  foreach(tool boxdriver recorder)
    target_compile_options(${tool} PRIVATE -Os)
    target_link_options(${tool} PRIVATE ${RV3_LINK_OPTIONS})
  endforeach()

  # The checks of RV3.EXE itself, run on the build machine: its PE header
  # and resources, and its boxes under Wine, case by case.
  enable_testing()
  find_program(SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  add_test(NAME exe_resources
           COMMAND ${SYSTEM_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/windows/check_exe.py
                   $<TARGET_FILE:RV3>)
  add_test(NAME wine_cases
           COMMAND ${SYSTEM_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/windows/wine_cases.py
                   ${CMAKE_BINARY_DIR} ${RV3_TEXT_DATA} ${RV3_HOME_PAGE})
  # The script keeps to a limit of its own, below this one, and cleans up.
  set_tests_properties(wine_cases PROPERTIES TIMEOUT 300)
endif()

# --- Release package: RV3.EXE, NAVOD.TXT and DIAR.TXT, installed at the
# prefix's root and packed by CPack into ranovka-2003-<version>.zip.
include(${CMAKE_SOURCE_DIR}/release/release.cmake)
# --- end of release package.

set_target_properties(rv3logic PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
set_source_files_properties(app/runstate.cpp app/driver.cpp PROPERTIES UNITY_GROUP driver)
