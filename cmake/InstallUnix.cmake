# What `cmake --install` puts in place on Unix, and so what the Debian package
# holds.
include(GNUInstallDirs)

install(TARGETS letterchart RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The manual page reads whole as it stands in the source; the build adds the
# version from the project() call.
file(READ "${PROJECT_SOURCE_DIR}/man/letterchart.1" manual)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS man/letterchart.1)
string(REPLACE "\"letterchart\" \"User Commands\"" "\"letterchart ${PROJECT_VERSION}\" \"User Commands\"" manual "${manual}")
file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/letterchart.1" CONTENT "${manual}")
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/letterchart.1" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The copyright file in Debian's machine-readable form: the licence's text
# below its first lines (title and copyright), each line indented by one
# blank and each empty line a lone full stop.
file(STRINGS "${PROJECT_SOURCE_DIR}/LICENSE" license_lines)
list(SUBLIST license_lines 4 -1 license_lines)
set(LICENSE_TEXT "")
foreach(line IN LISTS license_lines)
    if(line STREQUAL "")
        set(line ".")
    endif()
    string(APPEND LICENSE_TEXT " ${line}\n")
endforeach()
string(REGEX REPLACE "\n$" "" LICENSE_TEXT "${LICENSE_TEXT}")
configure_file(packaging/copyright.in copyright @ONLY)
configure_file(packaging/changelog.in changelog @ONLY)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/copyright" "${CMAKE_CURRENT_BINARY_DIR}/changelog"
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
