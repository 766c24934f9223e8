# The desktop editions, rv3-gtk and its siblings: the same program as the
# terminal's, each box a GTK 3 dialog (platform/gtk.cpp over the POSIX
# services of platform/posix.cpp and the terminal's standard output of
# platform/terminal.cpp, where the options print), and what a desktop
# needs to offer it:
#
#   bin/rv3-gtk, bin/rv27-gtk, ...                  one for each edition built
#   share/applications/ranovka.desktop              menu entry "Ranovka", the newest edition
#   share/applications/ranovka-reminders.desktop    menu entry "Upravit připomínky"
#   /etc/xdg/autostart/ranovka.desktop              the newest edition at login
#   share/icons/hicolor/SIZE/apps/ranovka.png       the icon, drawn from resources/
#   libexec/ranovka/edit-reminders                  what "Upravit připomínky" runs
#   share/ranovka/DIAR.TXT                          the sample it copies, in UTF-8
#   share/man/man1/rv3-gtk.1, share/man/cs/...     the manual page of each edition,
#                                                   English and Czech
#                                                   (release/manpages.cmake)
#
# all in the install component "desktop" (the terminal's are "terminal"),
# which the Debian package ranovka-gtk holds.

find_package(PkgConfig REQUIRED)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
find_program(IMAGEMAGICK_CONVERT convert REQUIRED)
include(GNUInstallDirs)

# The desktop edition of year, with the logic library logic: named like
# the terminal edition with "-gtk" after it, as the program looks for the
# other years' editions (ProgramFileSuffix in platform/gtk.cpp).
function(rv_add_desktop_program target logic year)
  rv_edition_file_name(${year} terminal)
  set(name ${terminal}-gtk)
  add_executable(${target} ${CMAKE_SOURCE_DIR}/app/posix_main.cpp
                           ${CMAKE_SOURCE_DIR}/app/options.cpp
                           ${CMAKE_SOURCE_DIR}/platform/posix.cpp
                           ${CMAKE_SOURCE_DIR}/platform/terminal.cpp
                           ${CMAKE_SOURCE_DIR}/platform/gtk.cpp
                           ${CMAKE_SOURCE_DIR}/platform/posix_errors.cpp)
  target_link_libraries(${target} PRIVATE ${logic} PkgConfig::GTK3)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name})
  target_compile_definitions(${target} PRIVATE RV_PRODUCT_VERSION="${RV_PRODUCT_VERSION}")
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT desktop)
endfunction()

rv_add_desktop_program(rv3_gtk rv3logic ${RV_EDITION_YEAR})
set(newest ${RV_EDITION_YEAR})
foreach(year IN LISTS RV_MORE_EDITIONS)
  rv_add_desktop_program(edition_${year}_gtk rv3logic_${year} ${year})
  if(year GREATER newest)
    set(newest ${year})
  endif()
endforeach()

# The menu entry and the login entry start the newest edition: it shows
# today's texts in its year, and hands an older year's date to its
# edition.
rv_edition_file_name(${newest} RV_DESKTOP_NEWEST)
set(RV_DESKTOP_NEWEST ${CMAKE_INSTALL_FULL_BINDIR}/${RV_DESKTOP_NEWEST}-gtk)
set(RV_DESKTOP_EDIT ${CMAKE_INSTALL_FULL_LIBEXECDIR}/ranovka/edit-reminders)
set(entries ${CMAKE_BINARY_DIR}/desktop)
foreach(entry ranovka ranovka-reminders ranovka-autostart)
  configure_file(${CMAKE_SOURCE_DIR}/release/desktop/${entry}.desktop.in
                 ${entries}/${entry}.desktop @ONLY)
endforeach()
install(FILES ${entries}/ranovka.desktop ${entries}/ranovka-reminders.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT desktop)
# The login entry has the menu entry's name, as a desktop's startup
# settings expect of the entry that turns it off.
install(FILES ${entries}/ranovka-autostart.desktop
        DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/xdg/autostart RENAME ranovka.desktop
        COMPONENT desktop)

install(PROGRAMS ${CMAKE_SOURCE_DIR}/release/desktop/edit-reminders.sh
        DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/ranovka RENAME edit-reminders
        COMPONENT desktop)
# An editor on Linux writes UTF-8, which the program reads as well as
# Windows-1250: the sample goes as it is kept here.
install(FILES ${CMAKE_SOURCE_DIR}/release/diar.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/ranovka
        RENAME DIAR.TXT COMPONENT desktop)

# The icon in the sizes a desktop asks for: the two drawn in XPM, and the
# 32 x 32 one at two and four times, each pixel a square, so that menus
# and launchers need not blur it.  No time chunks: the same bytes on
# every build.
set(icons)
foreach(size 16 32 64 128)
  if(size EQUAL 16)
    set(source ${CMAKE_SOURCE_DIR}/resources/icon16.xpm)
    set(scale)
  else()
    set(source ${CMAKE_SOURCE_DIR}/resources/icon32.xpm)
    math(EXPR percent "${size} * 100 / 32")
    set(scale -filter point -resize ${percent}%)
  endif()
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/ranovka.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${IMAGEMAGICK_CONVERT} ${source} ${scale} -strip
            -define png:exclude-chunks=date,time ${icon}
    DEPENDS ${source}
    COMMENT "Drawing the ${size} x ${size} icon"
    VERBATIM)
  list(APPEND icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          COMPONENT desktop)
endforeach()
add_custom_target(desktop_icons ALL DEPENDS ${icons})
