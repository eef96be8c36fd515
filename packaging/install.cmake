# The installation: the two programs, the data of the application folder, and what desktops need
# to offer the designer in their menus. `make deb` packs it into a Debian package with CPack.

set(FORMELION_APP_ID example.zentorix.Formelion)

install(TARGETS formelion formelion-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Whatever data the build assembles in the application folder goes with it, so files added there
# later need no rule here. Left out: the programs, what a run writes there, and the browsers'
# player's source maps, which nobody but its own developers reads.
install(DIRECTORY ${FORMELION_APP_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/formelion
    PATTERN formelion EXCLUDE
    PATTERN formelion-cli EXCLUDE
    PATTERN Temp EXCLUDE
    PATTERN mri.txt EXCLUDE
    PATTERN tips2.txt EXCLUDE
    PATTERN *.map EXCLUDE)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/${FORMELION_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${FORMELION_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The manual pages name the installation's data folder and are installed compressed, as Debian
# has them.
set(FORMELION_FULL_DATADIR ${CMAKE_INSTALL_FULL_DATADIR}/formelion)
set(MANUAL_PAGES)
foreach(page formelion formelion-cli)
    configure_file(${CMAKE_SOURCE_DIR}/packaging/man/${page}.1.in ${CMAKE_BINARY_DIR}/man/${page}.1
        @ONLY)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.1.gz
        COMMAND gzip -9nc ${page}.1 > ${page}.1.gz
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/man
        DEPENDS ${CMAKE_BINARY_DIR}/man/${page}.1
        COMMENT "Compressing the manual page ${page}(1)")
    list(APPEND MANUAL_PAGES ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${MANUAL_PAGES})
install(FILES ${MANUAL_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package. Its dependencies are those of the libraries the programs link, as
# dpkg-shlibdeps finds them; they bring the browser engine's helper process along.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME formelion)
set(CPACK_PACKAGE_VENDOR "Zentorix Software")
set(CPACK_PACKAGE_CONTACT "Zentorix Software <support@zentorix.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "designer of web forms with their PHP form handler")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Zentorix Flash Formelion lays out web forms on a design surface: text
inputs, text areas, check boxes, radio buttons, labels, drop-downs, lists,
buttons and pictures. Saving publishes the files that make the form work on
a web site with PHP: the page, the form movie, the form's description and a
form handler that e-mails the results. The designer previews forms and
uploads them by FTP, SFTP or FTP over TLS. formelion-cli reads, writes and
publishes forms from the command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.zentorix.example/formelion/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Arial's metrics for the forms' text, the shell's "open" for the help and web pages, and the
# desktop's own Wayland session.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, xdg-utils, qt6-wayland")
set(CPACK_STRIP_FILES ON)
include(CPack)
