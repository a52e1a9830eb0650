# Run by CPack on every package's staging folder before it builds the
# package, so that what it holds is the same whatever the builder's umask:
# every folder 0755, every file 0644, or 0755 where its owner may run it.
# A source archive (the one package that CPack makes from folders as they
# stand, CPACK_INSTALLED_DIRECTORIES) holds only the files that git tracks,
# where it is built from a git checkout.
set(stage "${CPACK_TEMPORARY_DIRECTORY}")

if(CPACK_INSTALLED_DIRECTORIES AND EXISTS "${CPACK_LETTERCHART_SOURCE_DIR}/.git")
    execute_process(COMMAND git -c core.quotepath=off ls-files WORKING_DIRECTORY "${CPACK_LETTERCHART_SOURCE_DIR}"
                    OUTPUT_VARIABLE tracked OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" tracked "${tracked}")
    file(GLOB_RECURSE staged RELATIVE "${stage}" "${stage}/*")
    list(REMOVE_ITEM staged ${tracked})
    list(TRANSFORM staged PREPEND "${stage}/")
    if(staged)
        file(REMOVE ${staged})
    endif()
    execute_process(COMMAND find . -type d -empty -delete WORKING_DIRECTORY "${stage}" COMMAND_ERROR_IS_FATAL ANY)
endif()

execute_process(COMMAND find . -type f -perm -u+x WORKING_DIRECTORY "${stage}"
                OUTPUT_VARIABLE programs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" programs "${programs}")
list(TRANSFORM programs PREPEND "${stage}/")
file(CHMOD_RECURSE "${stage}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
if(programs)
    file(CHMOD ${programs} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                       WORLD_READ WORLD_EXECUTE)
endif()
