# A Debian package of the build: `cpack --config build/release/CPackConfig.cmake` (or `cpack` in the build
# folder) writes shamble_VERSION_ARCH.deb. The runtime dependencies are worked out from the binary by
# dpkg-shlibdeps, not listed by hand. docs/packaging.md tells what it holds and what Lintian says of it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME shamble)
set(CPACK_PACKAGE_VENDOR "The Shamble developers")
set(CPACK_PACKAGE_CONTACT "The Shamble developers <shamble@shamble.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "zombie shooter on a side-scrolling street")
# Lines of at most 80 columns, as the package's description shows them (each after a space).
set(CPACK_PACKAGE_DESCRIPTION
    "Walk left and right along a street, touch a zombie to take aim and shoot it\n"
    "with one of thirteen weapons. Five chapters with missions, gas tanks,\n"
    "ammunition gifts and a save file.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SHAMBLE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program opens at run time rather than links: the interface's font (DejaVu Sans), and the OpenGL
# library that SDL loads for the window, with Mesa's drivers for machines without a vendor's own.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
include(CPack)
