# The packages: `cpack -G DEB` in a Unix build folder, `cpack -G ZIP` in a
# Windows one.
set(LETTERCHART_MAINTAINER "Unnamed Packager <packager@example.invalid>" CACHE STRING
    "Who maintains the Debian package: \"Name <address>\"")

set(CPACK_PACKAGE_NAME letterchart)
set(CPACK_PACKAGE_VENDOR "the letterchart authors")
set(CPACK_PACKAGE_CONTACT "${LETTERCHART_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "letterchart counts how often each letter A to Z occurs in a file, capital
and small letters together, and draws the counts as a vertical bar chart on
an 80x24 terminal. Redirected to a file or a pipe, it writes the chart as
plain text.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)

if(NOT WIN32)
    set(CPACK_DEBIAN_PACKAGE_SECTION text)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    # Debian keeps manual pages and changelogs compressed; `cmake --install`
    # leaves them plain.
    set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/CompressDocuments.cmake")
endif()
include(CPack)
