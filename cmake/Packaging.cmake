# Installing like a desktop application, and the Debian package built from that install.
include(GNUInstallDirs)

set(PANTROVA_APP_ID io.github.aipantrova.aipantrova)
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS ai-pantrova pantrova-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS pantrova_pdf_unicode_map_module LIBRARY DESTINATION ${PANTROVA_MODULE_DIR})

install(FILES packaging/${PANTROVA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(packaging/${PANTROVA_APP_ID}.metainfo.xml ${packaging_out}/${PANTROVA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${packaging_out}/${PANTROVA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES assets/icons/ai-pantrova.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${PANTROVA_APP_ID}.svg)
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES assets/icons/ai-pantrova-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${PANTROVA_APP_ID}.png)
endforeach()

# Manual pages and the changelog are installed compressed, as Debian expects (gzip -n keeps
# the archive the same from build to build).
set(compressed "")
foreach(source ai-pantrova.1 pantrova-cli.1 changelog)
  configure_file(packaging/${source} ${packaging_out}/${source} @ONLY)
  add_custom_command(OUTPUT ${packaging_out}/${source}.gz
    COMMAND gzip -9nkf ${packaging_out}/${source}
    DEPENDS ${packaging_out}/${source}
    VERBATIM)
  list(APPEND compressed ${packaging_out}/${source}.gz)
endforeach()
add_custom_target(pantrova_packaging_docs ALL DEPENDS ${compressed})
install(FILES ${packaging_out}/ai-pantrova.1.gz ${packaging_out}/pantrova-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${packaging_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ai-pantrova)

# The package. Library dependencies come from what the binaries really link
# (dpkg-shlibdeps); what the app only loads at run time is listed here: Qt's QML modules, its
# platform, image-format and translation plugins.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ai-pantrova)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The AI Pantrova developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bilingual recipe finder and food scanner")
set(CPACK_PACKAGE_DESCRIPTION
    "AI Pantrova helps decide what to cook and understand the food in front\n"
    "of you, in English and Arabic. It browses built-in meal categories\n"
    "filtered by diet, writes a full recipe with pictures for any dish typed\n"
    "in any language, scans a food photograph and answers follow-up questions\n"
    "about it, keeps favourite meals and scans, and exports a scan as a PDF\n"
    "report. Recipes and scans use Google's Gemini models with your own key.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The AI Pantrova developers <developers@aipantrova.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://play.google.com/store/apps/details?id=com.aipantrova.app")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond what the binaries link: the QML modules and plugins Qt loads, and libsecret, which
# QtKeychain loads to reach the desktop's keyring (without it the key goes to the file).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, \
qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtquick-dialogs, \
qml6-module-qtquick-shapes, qml6-module-qtqml, qml6-module-qtqml-workerscript, \
qml6-module-qt5compat-graphicaleffects, qml6-module-qtcore, qml6-module-qt-labs-platform, \
qml6-module-qt-labs-folderlistmodel, qt6-qpa-plugins, qt6-image-formats-plugins, \
qt6-translations-l10n, libsecret-1-0")
# Colour emoji in answers, and handing addresses and mail to the desktop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji, xdg-utils, qt6-wayland")
include(CPack)
