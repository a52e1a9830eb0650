# Run by CPack on its staging folder before it builds the package.
file(GLOB_RECURSE documents
    "${CPACK_TEMPORARY_DIRECTORY}/*/share/man/man*/*.[1-9]"
    "${CPACK_TEMPORARY_DIRECTORY}/*/share/doc/*/changelog")
foreach(document IN LISTS documents)
    execute_process(COMMAND gzip -9n "${document}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
