# The packages: `cpack -G DEB` in a Unix build folder, `cpack -G ZIP` in a
# Windows one, `cpack -G TGZ` in a static one (LETTERCHART_STATIC), and the
# source archive, `cpack --config CPackSourceConfig.cmake`, in any.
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
set(CPACK_LETTERCHART_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_LETTERCHART_OBJCOPY "${CMAKE_OBJCOPY}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/PackagingTime.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/StagedModes.cmake" "${CMAKE_CURRENT_LIST_DIR}/DebianStaging.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/ReproducibleArchives.cmake" "${CMAKE_CURRENT_LIST_DIR}/Checksums.cmake")

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME "letterchart-${PROJECT_VERSION}")
# StagedModes.cmake keeps only the tracked files; these are not even copied.
# CPack reads the patterns back from its own file, so a backslash is doubled
# once more.
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/")

# A static program's archive is named by the version and the target, as
# letterchart-1.0.0-aarch64-linux.tar.gz.
set(LETTERCHART_ARCHIVE_ARCHITECTURE "${CMAKE_SYSTEM_PROCESSOR}" CACHE STRING
    "The architecture that names a static program's archive (x86_64, aarch64, armhf)")
if(LETTERCHART_STATIC)
    set(CPACK_PACKAGE_FILE_NAME "letterchart-${PROJECT_VERSION}-${LETTERCHART_ARCHIVE_ARCHITECTURE}-linux")
endif()

if(NOT WIN32)
    set(CPACK_DEBIAN_PACKAGE_SECTION text)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
