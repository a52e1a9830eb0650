# The hardening that distributions build their packages with, on every
# toolchain that takes each flag: letterchart_harden(TARGET) puts it on a
# target of the program. A packager who brings flags of their own in
# CXXFLAGS, CPPFLAGS or LDFLAGS gets theirs alone, as do the
# sanitizer and fuzz builds; -DLETTERCHART_HARDENING=OFF turns it off too.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

if(DEFINED ENV{CXXFLAGS}
   OR DEFINED ENV{CPPFLAGS}
   OR DEFINED ENV{LDFLAGS}
   OR LETTERCHART_SANITIZE
   OR LETTERCHART_SANITIZE_THREADS
   OR LETTERCHART_FUZZ)
    set(hardening_by_default OFF)
else()
    set(hardening_by_default ON)
endif()
option(LETTERCHART_HARDENING "Build the program with the distributions' hardening flags" ${hardening_by_default})

add_library(letterchart_hardening INTERFACE)
if(LETTERCHART_HARDENING)
    # Windows places a program anywhere in its address space and keeps its
    # data from running when the header asks; an ELF program is a PIE whose
    # relocations are all done, then made read-only, before main.
    set(compile_hardening -fstack-protector-strong -Wformat -Werror=format-security)
    if(WIN32)
        set(link_hardening LINKER:--dynamicbase LINKER:--nxcompat LINKER:--high-entropy-va)
    else()
        # Windows probes each page of a large frame by itself (___chkstk_ms),
        # and mingw-w64's GCC 12 fails inside on this flag.
        # A static program is a static PIE by its own link (src/), where the
        # toolchain makes one: -pie after it would make it dynamic again.
        list(APPEND compile_hardening -fstack-clash-protection -fPIE)
        set(link_hardening LINKER:-z,relro LINKER:-z,now)
        if(NOT LETTERCHART_STATIC)
            list(PREPEND link_hardening -pie)
        endif()
    endif()
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
        list(APPEND compile_hardening -fcf-protection)
    endif()

    # -Werror=format-security is taken only beside -Wformat.
    set(CMAKE_REQUIRED_FLAGS -Wformat)
    foreach(flag IN LISTS compile_hardening)
        string(MAKE_C_IDENTIFIER "letterchart_has${flag}" known)
        check_cxx_compiler_flag(${flag} ${known})
        if(${known})
            target_compile_options(letterchart_hardening INTERFACE ${flag})
        endif()
    endforeach()
    unset(CMAKE_REQUIRED_FLAGS)
    foreach(flag IN LISTS link_hardening)
        string(MAKE_C_IDENTIFIER "letterchart_links${flag}" known)
        check_linker_flag(CXX ${flag} ${known})
        if(${known})
            target_link_options(letterchart_hardening INTERFACE ${flag})
        endif()
    endforeach()
    # Where the checks live in a library of their own (libssp on Windows),
    # the compiler links it when told so at the link.
    if(letterchart_has_fstack_protector_strong)
        target_link_options(letterchart_hardening INTERFACE -fstack-protector-strong)
    endif()

    # Level 3 checks the sizes known only at run time, where the compiler
    # can tell them; either level works only with optimisation.
    check_cxx_source_compiles([[
        #if !defined(__has_builtin) || !__has_builtin(__builtin_dynamic_object_size)
        #error no dynamic object sizes
        #endif
        int main() { return 0; }]] letterchart_has_dynamic_object_size)
    if(letterchart_has_dynamic_object_size)
        set(fortify_level 3)
    else()
        set(fortify_level 2)
    endif()
    target_compile_options(letterchart_hardening INTERFACE
        "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=${fortify_level}>")

endif()

# The compiler's flags go on every target of the program; the linker's, on
# the program alone, through the target that it links.
function(letterchart_harden target)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL EXECUTABLE)
        target_link_libraries(${target} PRIVATE letterchart_hardening)
    else()
        target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:letterchart_hardening,INTERFACE_COMPILE_OPTIONS>)
    endif()
endfunction()
