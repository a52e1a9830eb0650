# letterchart_add(NAME STATIC|EXECUTABLE [FOLDER folder] SOURCES source...)
# adds a library or the program of letterchart's own, with the project's
# warnings, its hardening, and no exceptions: nothing in the program throws,
# and what owns its memory and handles must not bring the C++ runtime's
# unwinder in. A library's public headers are those of its folder's
# include/ below the folder named, which is all that it shows to the
# libraries that link it.
function(letterchart_add name kind)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "FOLDER" "SOURCES")
    if(kind STREQUAL EXECUTABLE)
        add_executable(${name} ${arg_SOURCES})
    else()
        add_library(${name} ${kind} ${arg_SOURCES})
    endif()
    if(arg_FOLDER AND IS_DIRECTORY "${arg_FOLDER}/include")
        target_include_directories(${name} PUBLIC "${arg_FOLDER}/include")
    endif()
    target_link_libraries(${name} PRIVATE letterchart_warnings)
    target_compile_options(${name} PRIVATE -fno-exceptions)
    letterchart_harden(${name})
endfunction()
