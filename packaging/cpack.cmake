# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in the build folder makes it from the install rules.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quenvor)
set(CPACK_PACKAGE_VENDOR "Quenvor developers")
set(CPACK_PACKAGE_CONTACT "Quenvor developers <maintainers@quenvor.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Quenvor computes expressions and assignments, runs expression data\n\
(small calculation scripts with labels, goto, if() and for()) step by\n\
step or continuously, brings equations into a normal form and solves\n\
linear systems symbolically by Cramer's rule. The user interface is\n\
Japanese. quenvor-cli runs the same engine without a window.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The linked libraries (Qt 6 core, gui, widgets, charts, print support, GMP, libc, libstdc++)
# come from dpkg-shlibdeps (GMP, which the engine cannot do without, is named as well);
# these are loaded at run time, not linked: the platform plugins, the SVG icon plugin,
# Qt's own Japanese translations and GNU readline (quenvor-cli's interactive session).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libgmp10, libgmpxx4ldbl, qt6-qpa-plugins, libqt6svg6, qt6-translations-l10n, libreadline8")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")

# Debian wants a changelog beside the copyright of every non-native package.
execute_process(COMMAND date -u -R -d ${QV_RELEASE_DATE} OUTPUT_VARIABLE qv_release_rfc2822
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.Debian.in
               ${CMAKE_BINARY_DIR}/packaging/changelog.Debian @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
  COMMAND gzip -9nkf changelog.Debian
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/packaging
  VERBATIM)
add_custom_target(qv_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(CPack)
