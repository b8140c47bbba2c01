# The Debian package (scripts/package.sh makes it): the bundle under
# /usr/lib/tavrin-widget and everything else `cmake --install` puts under /usr.
# Depends: what dpkg-shlibdeps finds the binaries linked against, and the fonts
# the widget draws with, which nothing links.
set(TAVRIN_PACKAGE_MAINTAINER "Tavrin Widget maintainers <widget@tavrin.app>"
    CACHE STRING "Maintainer field of the Debian package")

# The contract for developers of a main application: the page, the schema it
# links to and the example it walks through. The manual page names them.
set(TAVRIN_DOC_DIR share/doc/tavrin-widget)
install(FILES ${PROJECT_SOURCE_DIR}/docs/integration.md
              ${PROJECT_SOURCE_DIR}/docs/widget-snapshot.schema.json
        DESTINATION ${TAVRIN_DOC_DIR})
# Without its execute bit, as documentation; it runs with python3.
install(FILES ${PROJECT_SOURCE_DIR}/examples/habit_app.py DESTINATION ${TAVRIN_DOC_DIR}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrin-widget)
set(CPACK_PACKAGE_VENDOR Tavrin)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Today's habits on the desktop, live")
set(CPACK_PACKAGE_DESCRIPTION
    "The desktop widget of the Tavrin habit tracker: the day's habits, their progress and the\n"
    "day's completion ring in a small, medium or large widget, with the tavrin-widget command\n"
    "that draws it to a picture and checks the application's snapshot file, and the tavrin\n"
    "command that keeps the habits and their history and publishes them to the widget.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# The install runs with DESTDIR and the real prefix, so that the desktop entry,
# made at install time, names /usr/bin/tavrin-widget.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAVRIN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libsystemd (the journal and the session bus) is loaded when first needed, so
# dpkg-shlibdeps does not see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-inter, fonts-noto-color-emoji, fonts-material-design-icons-iconfont, fonts-comfortaa, libsystemd0")
# The autostart entry is configuration: an administrator's change to it (such
# as Hidden=true) survives an upgrade, and a purge removes it.
file(WRITE ${CMAKE_BINARY_DIR}/debian/conffiles
     "/etc/xdg/autostart/${TAVRIN_APP_BUNDLE_IDENTIFIER}.Service.desktop\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/conffiles)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
