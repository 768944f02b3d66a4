# Desktop integration and the Debian package. Included from the top-level CMakeLists.txt after
# every folder, so that `cpack -G DEB` in the build tree packs exactly what `cmake --install` puts
# under the prefix (bin/genuvo, share/genuvo, the desktop entry, the icon, the AppStream file).

# The AppStream description of the app, named by the same id as the desktop entry.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/org.genuvo.Genuvo.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The copyright file in Debian's machine-readable form (the GPL's text is in
# /usr/share/common-licenses), where the dictionary data comes from with the licences of its
# sources, the changelog and the manual page (both compressed, as Debian keeps them).
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/content/SOURCES.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
find_program(GENUVO_GZIP gzip REQUIRED)
set(genuvo_packaging_out ${CMAKE_BINARY_DIR}/packaging)
set(genuvo_packaging_gz)
foreach(doc changelog genuvo.1)
  add_custom_command(OUTPUT ${genuvo_packaging_out}/${doc}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/${doc} ${genuvo_packaging_out}/${doc}
    COMMAND ${GENUVO_GZIP} -9 -n -f ${genuvo_packaging_out}/${doc}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${doc}
    VERBATIM)
  list(APPEND genuvo_packaging_gz ${genuvo_packaging_out}/${doc}.gz)
endforeach()
add_custom_target(genuvo_packaging_docs ALL DEPENDS ${genuvo_packaging_gz})
install(FILES ${genuvo_packaging_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${genuvo_packaging_out}/genuvo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME genuvo)
set(CPACK_PACKAGE_VENDOR "The Genuvo developers")
set(CPACK_PACKAGE_CONTACT "The Genuvo developers <hilfe@genuvo.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Trainer for the grammatical gender of German nouns")
set(CPACK_PACKAGE_DESCRIPTION
  "Genuvo trains der, die and das: lessons by level and topic, a card for every\nnoun, search over about 125,000 nouns and own lessons shared as links.\nWorks offline.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://genuvo.org")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program and its sound module (lib/genuvo/genuvo_sound.so: Qt Multimedia,
# eSpeak NG) link (Qt, SQLite, libqrencode ...) are found by
# dpkg-shlibdeps. What Qt loads at run time it cannot see: the QML modules the views import (the
# same packages as in scripts/setup, without the build-only ones), the SVG image plugins
# (libqt6svg6) that draw the icons and pictures, and what Qt's own file dialogue (backup export and
# import; used where the desktop offers no native one) imports: Qt.labs.folderlistmodel.
# tests/packaging/fresh-debian.sh checks on a fresh Debian 12 that every module the views import
# is installed by these.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(GENUVO_DEB_RUNTIME_DEPENDS
  libqt6svg6
  qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtquick qml6-module-qtquick-window
  qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtquick-layouts
  qml6-module-qtquick-shapes qml6-module-qtquick-particles qml6-module-qtquick-dialogs
  qml6-module-qt-labs-folderlistmodel qml6-module-qtmultimedia)
# Packed relative relocations (CMakeLists.txt) need the loader of glibc 2.36; dpkg-shlibdeps
# does not see that version need.
if(GENUVO_LINKER_PACKS_RELOCATIONS)
  list(APPEND GENUVO_DEB_RUNTIME_DEPENDS "libc6 (>= 2.36)")
endif()
list(JOIN GENUVO_DEB_RUNTIME_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# Without the Wayland platform plugin a Wayland session runs the app through XWayland. (The X11
# platform plugin comes with libqt6gui6.) Without Qt's translations its own file dialogue speaks
# English; the app itself runs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")

include(CPack)
