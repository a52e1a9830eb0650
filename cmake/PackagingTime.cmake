# Read by cpack before it builds each package. The time stamps of what a
# package holds are SOURCE_DATE_EPOCH's, so that a package built again from
# the same source is the same to the byte; unless the builder sets it, it
# is the time of the last commit, where the source is a git checkout.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND EXISTS "${CPACK_LETTERCHART_SOURCE_DIR}/.git")
    execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY "${CPACK_LETTERCHART_SOURCE_DIR}"
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
    endif()
endif()
