# What `cmake --install` puts in place for a static program, and so what its
# archive holds: a folder to unpack anywhere, with the program, its manual
# page, the README, the licence and the changelog.
install(TARGETS letterchart RUNTIME DESTINATION .)
# The manual page reads whole as it stands in the source; the build adds the
# version from the project() call.
file(READ "${PROJECT_SOURCE_DIR}/man/letterchart.1" manual)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS man/letterchart.1)
string(REPLACE "\"letterchart\" \"User Commands\"" "\"letterchart ${PROJECT_VERSION}\" \"User Commands\"" manual "${manual}")
file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/letterchart.1" CONTENT "${manual}")
configure_file(packaging/changelog.in changelog @ONLY)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/letterchart.1" "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/LICENSE"
              "${CMAKE_CURRENT_BINARY_DIR}/changelog" DESTINATION .)
