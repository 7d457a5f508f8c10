# Installing Vornbook as a desktop program (`cmake --install`, `make install`) and its Debian
# package (`cpack`, `make package`).
include(GNUInstallDirs)

# The manual pages and the bash completion are made by a small program of the build from
# the usage table of vornbook-cli, so they cannot drift from its --help.
# The table names the functions that run the commands, so the program links them all.
add_executable(vornbook-docs ${CMAKE_SOURCE_DIR}/src/cli/docs/man_page.cpp
               ${CMAKE_SOURCE_DIR}/src/cli/docs/bash_completion.cpp
               ${CMAKE_SOURCE_DIR}/src/cli/docs/main.cpp)
target_link_libraries(vornbook-docs PRIVATE vorncli)
vorn_warnings(vornbook-docs)

set(VORN_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(VORN_COMPLETION ${CMAKE_BINARY_DIR}/completion/vornbook-cli)
file(GLOB man_fragments CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/*.man)
set(man_pages "")
foreach(page vornbook vornbook-cli)
  # The page itself for the tests to read, and compressed (no name, no time: the same bytes
  # every build) for the install.
  add_custom_command(OUTPUT ${VORN_MAN_DIR}/${page}.1 ${VORN_MAN_DIR}/${page}.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VORN_MAN_DIR}
    COMMAND vornbook-docs man ${CMAKE_SOURCE_DIR}/docs/man/${page}.1.in ${VORN_MAN_DIR}/${page}.1
    COMMAND gzip -9nkf ${VORN_MAN_DIR}/${page}.1
    DEPENDS vornbook-docs ${CMAKE_SOURCE_DIR}/docs/man/${page}.1.in ${man_fragments}
    VERBATIM)
  list(APPEND man_pages ${VORN_MAN_DIR}/${page}.1.gz)
endforeach()
add_custom_command(OUTPUT ${VORN_COMPLETION}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/completion
  COMMAND vornbook-docs completion ${VORN_COMPLETION}
  DEPENDS vornbook-docs VERBATIM)
# The Debian changelog, the copyright file and the AppStream metadata carry the version and
# the maintainer of this build.
set(VORNBOOK_MAINTAINER "Vornbook maintainers <vornbook@example.org>"
    CACHE STRING "The Maintainer field of the Debian package: name <address>")
set(VORN_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
foreach(file debian/changelog debian/copyright io.github.vornbook.Vornbook.metainfo.xml)
  get_filename_component(name ${file} NAME)
  configure_file(${CMAKE_SOURCE_DIR}/resources/${file} ${VORN_PACKAGE_DIR}/${name} @ONLY)
endforeach()
add_custom_command(OUTPUT ${VORN_PACKAGE_DIR}/changelog.gz
  COMMAND gzip -9nkf ${VORN_PACKAGE_DIR}/changelog
  DEPENDS ${VORN_PACKAGE_DIR}/changelog VERBATIM)
add_custom_target(vornbook-man-pages ALL
  DEPENDS ${man_pages} ${VORN_COMPLETION} ${VORN_PACKAGE_DIR}/changelog.gz)

install(TARGETS vornbook vornbook-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The PDF helper of vornbook-cli print, not a command of its own: vornbook-cli looks for it in
# ../libexec/vornbook from its own folder, so the folder is fixed here.
install(TARGETS vornbook-print RUNTIME DESTINATION libexec/vornbook)
# The compiler's notes are no part of a shipped program (Debian's own builds drop them too).
install(CODE "
  foreach(program ${CMAKE_INSTALL_BINDIR}/vornbook ${CMAKE_INSTALL_BINDIR}/vornbook-cli
                  libexec/vornbook/vornbook-print)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()")
install(FILES ${CMAKE_SOURCE_DIR}/resources/io.github.vornbook.Vornbook.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VORN_PACKAGE_DIR}/io.github.vornbook.Vornbook.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/resources/vornbook.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VORN_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/file-formats.md
              ${VORN_PACKAGE_DIR}/copyright ${VORN_PACKAGE_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vornbook)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vornbook)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ledger of PC-VAN and NIFTY-Serve member IDs")
# Lines of the long description as the control file shows them, each under 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Vornbook keeps a ledger of other members' IDs of the PC-VAN and NIFTY-Serve"
       "online services: handle, memo, group mark, the date an ID was last seen and a"
       "free detail text. IDs are typed in, taken from the clipboard, captured from"
       "terminal logs and list files, or captured live from the lines the terminal"
       "passes during a session."
       ""
       "The package holds the desktop program vornbook and vornbook-cli, the same"
       "ledger and capture engine for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VORNBOOK_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program loads besides the libraries it links (those are found by shlibdeps): the
# Qt plugins and files it opens at run time, and the fonts of its windows and printouts.
#   libqt6gui6            the platform plugins (xcb; offscreen for vornbook-print), the gif,
#                         ico and jpeg image formats, the compose input context (a library
#                         the programs link too, so shlibdeps names it with its version)
#   libqt6svg6            the svg image format and icon engine: every picture button
#   libxcursor1           the cursor theme, opened by the xcb plugin
#   libarchive13          archives and compressed logs: opened by its soname when an input
#                         may be packed, never linked, so shlibdeps does not see it
#   qt6-wayland           the wayland platform plugin, for a Wayland session
#   qt6-translations-l10n Qt's own dialogs and buttons in Japanese (qtbase_ja.qm)
#   fonts-ipafont-gothic  the Gothic faces of the windows and printouts
#   fonts-ipafont-mincho  the Mincho faces the font settings may name
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS libqt6svg6 libxcursor1 libarchive13 qt6-wayland
       qt6-translations-l10n fonts-ipafont-gothic fonts-ipafont-mincho)
include(CPack)
