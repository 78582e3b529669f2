# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in the build folder makes it from the install rules.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quenvor)
set(CPACK_PACKAGE_VENDOR "Quenvor developers")
set(CPACK_PACKAGE_CONTACT "Quenvor developers <maintainers@quenvor.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Quenvor computes expressions and assignments, runs expression data (small calculation\n\
scripts with labels, goto, if() and for()) step by step or continuously, brings\n\
equations into a normal form and solves linear systems symbolically by Cramer's rule.\n\
The user interface is Japanese. quenvor-cli runs the same engine without a window.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The linked libraries (Qt 6 core, gui, widgets, charts, print support, libc, libstdc++)
# come from dpkg-shlibdeps; these are loaded at run time, not linked: the platform
# plugins, the SVG icon plugin and Qt's own Japanese translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")

include(CPack)
