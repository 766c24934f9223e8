# RV3.EXE: the GUI-subsystem program with its icon, version record and
# manifest, linked statically so that it needs no DLL beyond Windows' own,
# and reproducible: the same sources give the same bytes.

find_program(IMAGEMAGICK_CONVERT convert REQUIRED)

set(RV3_RESOURCES ${CMAKE_SOURCE_DIR}/resources)

# The maker and the legal notice, in the version record of every
# program and of the installer.
set(RV_COMPANY "Sdružení přátel Ranovky")
set(RV_COPYRIGHT "© 2002 Sdružení přátel Ranovky. Šíření zdarma je vítáno.")
set(RV3_ICON ${CMAKE_BINARY_DIR}/rv3.ico)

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

# Small code: unused functions are dropped at the link.  Not so data:
# GCC for Windows puts each zero-filled variable that -fdata-sections
# separates into a .data$ section, stored in the file, instead of .bss,
# which made RV3.EXE larger, not smaller.  Frame pointers stay, since the
# runtime error box's trace follows them (CaptureTrace).
set(RV3_CODE_OPTIONS -Os -ffunction-sections -fno-omit-frame-pointer)

# Static C and C++ runtimes, stripped, unused sections dropped, and a zero
# time stamp in the PE header so that a rebuild gives the same file.
set(RV3_LINK_OPTIONS -static -s -Wl,--gc-sections -Wl,--no-insert-timestamp)

# The program of the edition of year, with the logic library logic: its
# version record names the year and the edition's file name, and dates
# the file by the day its texts were finished.  folder holds the year's
# month files; what is made for it goes into build.
function(rv_add_windows_program target logic year folder build)
  rv_edition_file_name(${year} name)
  rv_texts_finished(${folder} RV_RC_FILE_VERSION)
  set(RV_RC_YEAR ${year})
  set(RV_RC_FILE_NAME ${name})
  set(RV_RC_VERSION
      "${PROJECT_VERSION_MAJOR}, ${PROJECT_VERSION_MINOR}, ${PROJECT_VERSION_PATCH}, ${PROJECT_VERSION_TWEAK}")
  configure_file(${RV3_RESOURCES}/rv3.rc.in ${build}/rv3.rc @ONLY)

  # The resources go through windres directly: the project's compile
  # options are the C++ compiler's and mean nothing to it.
  add_custom_command(
    OUTPUT ${build}/rv3res.o
    COMMAND ${CMAKE_RC_COMPILER} -I ${CMAKE_BINARY_DIR} -I ${RV3_RESOURCES}
            -O coff ${build}/rv3.rc ${build}/rv3res.o
    DEPENDS ${build}/rv3.rc ${RV3_RESOURCES}/rv3.manifest ${RV3_ICON}
    COMMENT "Compiling the resources of ${name}"
    VERBATIM)

  add_executable(${target} WIN32 ${CMAKE_SOURCE_DIR}/app/main.cpp
                 ${CMAKE_SOURCE_DIR}/platform/win32.cpp ${build}/rv3res.o)
  string(REGEX REPLACE "\\.EXE$" "" base ${name})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${base} SUFFIX .EXE
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  # The Windows DLLs it calls: KERNEL32, USER32 and the C runtime msvcrt
  # come by default, SHELL32 for ShellExecuteA and OLE32 for the COM
  # set-up.
  target_link_libraries(${target} PRIVATE ${logic} shell32 ole32)
  target_compile_options(${logic} PRIVATE ${RV3_CODE_OPTIONS})
  target_compile_options(${target} PRIVATE ${RV3_CODE_OPTIONS})
  target_link_options(${target} PRIVATE ${RV3_LINK_OPTIONS})
endfunction()

rv_add_windows_program(RV3 rv3logic ${RV_EDITION_YEAR} ${RV3_TEXT_DATA} ${CMAKE_BINARY_DIR})
foreach(year IN LISTS RV_MORE_EDITIONS)
  rv_add_windows_program(edition_${year} rv3logic_${year} ${year} ${RV_TEXT_FOLDERS}/${year}
                         ${CMAKE_BINARY_DIR}/editions/${year})
endforeach()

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

  # A second edition beside RV3.EXE, of a leap year far ahead, from
  # short test texts that name their day: the hand-over both ways.
  set(RV3_FIXTURE_YEAR 2096)
  set(RV3_FIXTURE_TEXTS ${CMAKE_BINARY_DIR}/fixture/${RV3_FIXTURE_YEAR})
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/texts/fixture_year.py
            ${RV3_FIXTURE_TEXTS}
    COMMAND_ERROR_IS_FATAL ANY)
  rv_add_logic(rv3logic_fixture ${RV3_FIXTURE_YEAR} ${RV3_FIXTURE_TEXTS}
               ${CMAKE_BINARY_DIR}/fixture/daily_text_table.cpp)
  rv_add_windows_program(edition_fixture rv3logic_fixture ${RV3_FIXTURE_YEAR}
                         ${RV3_FIXTURE_TEXTS} ${CMAKE_BINARY_DIR}/fixture)

  # The checks of RV3.EXE itself, run on the build machine: its PE header
  # and resources, and its boxes under Wine, case by case, in one Wine
  # prefix on one virtual display that wine.setup makes and wine.cleanup
  # ends, one case at a time.
  enable_testing()
  set(editions)
  foreach(year IN LISTS RV_MORE_EDITIONS)
    list(APPEND editions $<TARGET_FILE:edition_${year}>)
  endforeach()
  add_test(NAME exe_resources
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/windows/check_exe.py
                   $<TARGET_FILE:RV3> $<TARGET_FILE:edition_fixture> ${editions})
  rv_add_cases(wine ${CMAKE_SOURCE_DIR}/tests/windows/wine_cases.py
               ARGS ${CMAKE_BINARY_DIR} ${RV3_TEXT_DATA} ${RV3_HOME_PAGE}
               FIXTURE wine PROPERTIES TIMEOUT 180 RESOURCE_LOCK wine_prefix)
endif()

# The release package: RV3.EXE, NAVOD.TXT and DIAR.TXT, installed at the
# prefix's root and packed by CPack into ranovka-2003-<version>.zip.
include(${CMAKE_SOURCE_DIR}/release/release.cmake)
