# The Debian package, made by `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME letterchart)
set(CPACK_PACKAGE_VENDOR "letterchart developers")
set(CPACK_PACKAGE_CONTACT "letterchart developers <letterchart@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "letterchart counts how often each letter A to Z occurs in a file, capital
and small letters together, and draws the counts as a vertical bar chart on
an 80x24 terminal. Redirected to a file or a pipe, it writes the chart as
plain text.")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Debian keeps manual pages compressed; `cmake --install` leaves them plain.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/CompressManPages.cmake")
include(CPack)
