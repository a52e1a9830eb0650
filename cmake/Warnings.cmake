# The warnings of the project's own code, set on its own targets; GoogleTest,
# built from source for a cross build, keeps its own.
add_library(letterchart_warnings INTERFACE)
target_compile_options(letterchart_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow)

# Gives each target that the calling folder's CMakeLists.txt defines the
# warnings.
function(letterchart_warn_on_targets_here)
    get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT type STREQUAL "UTILITY")
            target_link_libraries(${target} PRIVATE letterchart_warnings)
        endif()
    endforeach()
endfunction()
