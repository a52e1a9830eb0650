# What `cmake --install` puts in place on Windows, and so what the zip holds:
# a folder to unpack anywhere: the program, and its licence and a README
# for Windows users, as text files with the line ends that Notepad shows.
foreach(document IN ITEMS "LICENSE;LICENSE.txt" "packaging/README-windows.txt.in;README.txt")
    list(GET document 0 source)
    list(GET document 1 name)
    file(READ "${PROJECT_SOURCE_DIR}/${source}" text)
    string(CONFIGURE "${text}" text @ONLY)
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/${name}" "${text}")
    install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${name}" DESTINATION .)
endforeach()
install(TARGETS letterchart RUNTIME DESTINATION .)
