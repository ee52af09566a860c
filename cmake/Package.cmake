# The Debian package: the program and its data in /opt/tavo, /usr/bin/tavo leading there, the
# menu entry, the icon in the hicolor theme, a manual page and the package's documents.
# scripts/package.sh configures with -DTAVO_PACKAGE=ON -DCMAKE_INSTALL_PREFIX=/ and runs CPack.
set(pkg ${CMAKE_BINARY_DIR}/package)
file(MAKE_DIRECTORY ${pkg})

install(TARGETS tavo RUNTIME DESTINATION opt/tavo)
install(FILES resources/key_ccpp.ini resources/cpp.png DESTINATION opt/tavo)

file(CREATE_LINK /opt/tavo/tavo ${pkg}/tavo SYMBOLIC)
install(FILES ${pkg}/tavo DESTINATION usr/bin)

install(FILES packaging/tavo.desktop DESTINATION usr/share/applications)
install(FILES resources/icons/tavo.svg DESTINATION usr/share/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES resources/hicolor/${size}x${size}/tavo.png DESTINATION usr/share/icons/hicolor/${size}x${size}/apps)
endforeach()

# Debian wants the changelog and the manual page compressed the same way every time.
foreach(doc changelog tavo.1)
  configure_file(packaging/${doc} ${pkg}/${doc} @ONLY)
  execute_process(COMMAND gzip -9nf ${pkg}/${doc} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES ${pkg}/changelog.gz packaging/copyright DESTINATION usr/share/doc/tavo)
install(FILES ${pkg}/tavo.1.gz DESTINATION usr/share/man/man1)
install(FILES packaging/lintian-overrides DESTINATION usr/share/lintian/overrides RENAME tavo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "TAVO team <tavo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "school editor for C and C++ source files")
# CPack puts the summary first; this is the long description below it.
set(CPACK_PACKAGE_DESCRIPTION "TAVO is a small, fast editor with a Russian interface for pupils who write
their first programs: highlighting, line numbers, change marks, word
completion and ready-made snippets, compiling with gcc or g++ and running
the program in a terminal window.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform and SVG plugins, the font and the Russian Qt texts are loaded at run time, so
# dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gcc, g++, binutils, xterm | x-terminal-emulator, qt6-qpa-plugins, libqt6svg6, qt6-translations-l10n, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gcc-12-locales, locales")
include(CPack)
