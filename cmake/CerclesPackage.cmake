# The Debian package, built by `cpack -G DEB` from the install rules.
set(CERCLES_PACKAGE_MAINTAINER "Cercles developers <cercles@users.noreply.github.com>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cercles)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${CERCLES_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lay out round holes on a round plate")
set(CPACK_PACKAGE_DESCRIPTION
    "Cercles places as many round holes (LED holes, say) as fit in a round\n\
plate, in concentric rings or in a honeycomb, draws the plate to scale, lists\n\
the rings and the coordinates of every hole and counts them. The tables are\n\
saved as text, a report is printed or exported as PDF, text, CSV or HTML, and\n\
the holes are exported as DXF, SVG or CSV for drilling, milling or laser\n\
cutting. The interface is in French; cercles-cli runs the same layouts from\n\
scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binaries; what the program loads at run time is named here (the
# SVG plugins draw the program's icon in its about box).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-liberation, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
