# CLI11 and nlohmann/json for a cross-compiler. Their Debian packages put them in /usr/include,
# which must not reach the cross-compiler (glibc's headers would shadow its C library's), and
# their CMake files add exactly that folder. So the build tree gets a folder holding only links
# to the two libraries' own folders, and the usual target names point at it.

set(TORVO_HEADER_ONLY_DIR ${CMAKE_BINARY_DIR}/header-only)
file(MAKE_DIRECTORY ${TORVO_HEADER_ONLY_DIR})
foreach(folder CLI nlohmann)
    if(NOT EXISTS /usr/include/${folder})
        message(FATAL_ERROR "/usr/include/${folder} is missing: install libcli11-dev and nlohmann-json3-dev")
    endif()
    file(CREATE_LINK /usr/include/${folder} ${TORVO_HEADER_ONLY_DIR}/${folder} SYMBOLIC)
endforeach()

foreach(target CLI11::CLI11 nlohmann_json::nlohmann_json)
    add_library(${target} INTERFACE IMPORTED)
    target_include_directories(${target} SYSTEM INTERFACE ${TORVO_HEADER_ONLY_DIR})
endforeach()
