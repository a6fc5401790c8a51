# Installing Quorvantix as an application (`make install`, `cmake --install`) and
# packaging it as a .deb with CPack (`make package`). Every file carries the
# program's reverse-DNS id.
include(GNUInstallDirs)

set(QUORVANTIX_APP_ID org.quorvantix.Quorvantix)
set(QUORVANTIX_HOMEPAGE "https://quorvantix.org/")
set(QUORVANTIX_MAINTAINER_EMAIL "developers@quorvantix.org")
# The day of the release of PROJECT_VERSION, changed with it.
set(QUORVANTIX_RELEASE_DATE 2026-12-25)
set(QUORVANTIX_RELEASE_DATE_RFC "Fri, 25 Dec 2026 00:00:00 +0000")

set(DATA_DIR ${CMAKE_SOURCE_DIR}/data)
set(INSTALL_DATA_DIR ${CMAKE_BINARY_DIR}/install-data)
configure_file(${DATA_DIR}/${QUORVANTIX_APP_ID}.metainfo.xml.in ${INSTALL_DATA_DIR}/${QUORVANTIX_APP_ID}.metainfo.xml
               @ONLY)
configure_file(${DATA_DIR}/changelog.in ${INSTALL_DATA_DIR}/changelog @ONLY)

# Debian keeps changelogs and manual pages compressed, without a time stamp.
add_custom_command(
  OUTPUT ${INSTALL_DATA_DIR}/changelog.gz
  COMMAND gzip -9nkf ${INSTALL_DATA_DIR}/changelog
  DEPENDS ${INSTALL_DATA_DIR}/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(install_data ALL DEPENDS ${INSTALL_DATA_DIR}/changelog.gz)

# Relocations read-only before the program starts, as Debian builds its programs.
target_link_options(quorvantix PRIVATE -Wl,-z,relro,-z,now)
install(TARGETS quorvantix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${DATA_DIR}/${QUORVANTIX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DATA_DIR}/${QUORVANTIX_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${INSTALL_DATA_DIR}/${QUORVANTIX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QUORVANTIX_APP_ID}.png)
endforeach()
# The manual page names the folders of the install: made when installing, for the
# prefix given then (/usr for the package, /usr/local or PREFIX for make install).
# It is made in a temporary folder, so that an install as root leaves no file of
# root's in the build folder.
install(
  CODE "
  set(PROJECT_VERSION ${PROJECT_VERSION})
  set(QUORVANTIX_RELEASE_DATE ${QUORVANTIX_RELEASE_DATE})
  set(QUORVANTIX_FULL_DOCDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}\")
  set(QUORVANTIX_FULL_EXAMPLES_DIR \"\${QUORVANTIX_FULL_DOCDIR}/examples\")
  set(temporary /tmp)
  if(DEFINED ENV{TMPDIR})
    set(temporary \"\$ENV{TMPDIR}\")
  endif()
  string(RANDOM LENGTH 12 tag)
  set(man \"\${temporary}/quorvantix-man-\${tag}\")
  configure_file(${DATA_DIR}/quorvantix.1.in \"\${man}/quorvantix.1\" @ONLY)
  execute_process(COMMAND gzip -9n \"\${man}/quorvantix.1\" COMMAND_ERROR_IS_FATAL ANY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1\" TYPE FILE
       FILES \"\${man}/quorvantix.1.gz\")
  file(REMOVE_RECURSE \"\${man}\")")
file(GLOB INSTALLED_EXAMPLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/*.qvx)
install(FILES ${INSTALLED_EXAMPLES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE ${DATA_DIR}/copyright
              ${INSTALL_DATA_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${DATA_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quorvantix)

# The Debian package: its dependencies found by dpkg-shlibdeps, Debian's file name.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvantix)
set(CPACK_PACKAGE_VENDOR "The Quorvantix developers")
set(CPACK_PACKAGE_CONTACT "The Quorvantix developers <${QUORVANTIX_MAINTAINER_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive graphing and simulation tool")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorvantix animates equations typed in a tiny language on up to ten 2-D and
3-D graphs of a 640 x 350, 16-colour screen: curves are drawn, digits and
rolling ball faces move along the paths, and tones sound. Graphs and text
items are arranged with the mouse, desktops are kept in files, and four
on-line manuals explain it all.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUORVANTIX_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
