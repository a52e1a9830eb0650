# Run by CPack after it builds a package: SHA256SUMS beside the packages
# lists each package file in the folder, as sha256sum prints them, and
# `sha256sum -c SHA256SUMS` checks them.
set(sums "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS")
set(lines "")
if(EXISTS "${sums}")
    file(STRINGS "${sums}" lines)
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    get_filename_component(name "${package}" NAME)
    file(SHA256 "${package}" sum)
    list(FILTER lines EXCLUDE REGEX "^[0-9a-f]+  ${name}$")
    list(APPEND lines "${sum}  ${name}")
endforeach()
list(SORT lines COMPARE STRING)
list(JOIN lines "\n" text)
file(WRITE "${sums}" "${text}\n")
