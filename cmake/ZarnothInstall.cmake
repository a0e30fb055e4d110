# `cmake --install BUILD [--prefix DIR]`: the game, its content, a menu entry and an icon.
# PREFIX/bin/zarnoth finds its content in PREFIX/share/zarnoth (game/core/ContentPaths.cpp);
# PREFIX/bin/zarnoth-sound beside it is the sound tool that `zarnoth sound` starts.
# PREFIX/bin/zarnoth-server is the online service; it verifies replays with its own program and
# reads the same content.
# `scripts/package` makes a Debian package of the same files with CPack.
include(GNUInstallDirs)

# Installing (and packaging) takes what is built; it must not build the tests first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

install(TARGETS zarnoth zarnoth-sound zarnoth-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zarnoth
        PATTERN "*.md" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/zarnoth.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# An Elephagon from the game's own picture of fused animals (packaging/README.md).
install(FILES ${PROJECT_SOURCE_DIR}/packaging/zarnoth.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_PACKAGE_NAME zarnoth)
set(CPACK_PACKAGE_VENDOR "Zarnoth")
set(CPACK_PACKAGE_CONTACT "Zarnoth developers <zarnoth@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D battle game of fused animals")
set(CPACK_PACKAGE_DESCRIPTION
    "Own animals of 35 species, fuse the head of one onto the body of another, build an army \
under a weight budget and send it against enemy waves on 16 maps, where the units fight by \
themselves under physics. zarnoth-server is the online service for ranked matches, friends' \
matches and shared levels.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binary links come from dpkg-shlibdeps; these it loads at run time: the
# font of every language, the OpenGL dispatch and the software renderer libepoxy opens.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, libgl1, libegl1, libgl1-mesa-dri, libegl-mesa0")
# gzip packs the 30 MB binary in a few seconds; xz takes far longer for little gain.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
