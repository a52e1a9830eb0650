# Run by CPack on a package's staging folder before it builds the package:
# for the Debian package, what Debian's own tools do to a package's files.
# The manual pages and the changelog are compressed, and the program loses
# the compiler's notes (.comment), which nothing reads.
if(CPACK_GENERATOR STREQUAL "DEB")
    file(GLOB_RECURSE documents
        "${CPACK_TEMPORARY_DIRECTORY}/*/share/man/man*/*.[1-9]"
        "${CPACK_TEMPORARY_DIRECTORY}/*/share/doc/*/changelog")
    foreach(document IN LISTS documents)
        execute_process(COMMAND gzip -9n "${document}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}/*/bin/*")
    foreach(program IN LISTS programs)
        execute_process(COMMAND "${CPACK_LETTERCHART_OBJCOPY}" --remove-section=.comment "${program}"
                        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()
