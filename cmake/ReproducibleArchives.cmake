# Run by CPack after it builds a .tar.gz or a .zip: packs the staged folder
# again, so that the archive does not tell who built it or in what order
# the build's file system lists the files, which CPack's own archives do.
# Names go in sorted, every owner is root, and every time stamp is
# SOURCE_DATE_EPOCH's where it is set; a zip holds no Unix extras.
get_filename_component(top "${CPACK_TEMPORARY_DIRECTORY}" NAME)
get_filename_component(parent "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY)
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.tar\\.gz$")
        set(times "")
        if(epoch)
            set(times --mtime=@${epoch})
        endif()
        execute_process(COMMAND tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner ${times}
                                -cf - "${top}"
                        COMMAND gzip -9n
                        WORKING_DIRECTORY "${parent}" OUTPUT_FILE "${package}" COMMAND_ERROR_IS_FATAL ANY)
    elseif(package MATCHES "\\.zip$")
        if(epoch)
            execute_process(COMMAND find "${top}" -exec touch -h -d @${epoch} {} +
                            WORKING_DIRECTORY "${parent}" COMMAND_ERROR_IS_FATAL ANY)
        endif()
        file(REMOVE "${package}")
        # A zip keeps local times: UTC's, wherever it is built.
        execute_process(COMMAND find "${top}" -type f
                        COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C sort
                        COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC0 zip -q -X -D -9 "${package}" -@
                        WORKING_DIRECTORY "${parent}" COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
