# Number conversions through fast_float and fmt (header-only) for every build: glibc's, the
# browser's and the Windows cross-compiler's C++ libraries do not all convert floating point, and
# one conversion code everywhere gives the same texts everywhere.
#
# The compilers see a folder of the build tree holding only links to these two libraries, never
# the folder that holds them: under em++ and MinGW the native C library's headers found there
# would shadow their own.
find_path(TORVO_FAST_FLOAT_DIR fast_float/fast_float.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
find_path(TORVO_FMT_DIR fmt/format.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
if(NOT TORVO_FAST_FLOAT_DIR OR NOT TORVO_FMT_DIR)
    message(FATAL_ERROR "fast_float and fmt are needed: apt-get install libfast-float-dev libfmt-dev")
endif()

set(TORVO_CONVERSIONS_INCLUDE_DIR ${PROJECT_BINARY_DIR}/conversions-include)
file(MAKE_DIRECTORY ${TORVO_CONVERSIONS_INCLUDE_DIR})
file(CREATE_LINK ${TORVO_FAST_FLOAT_DIR}/fast_float ${TORVO_CONVERSIONS_INCLUDE_DIR}/fast_float
     SYMBOLIC)
file(CREATE_LINK ${TORVO_FMT_DIR}/fmt ${TORVO_CONVERSIONS_INCLUDE_DIR}/fmt SYMBOLIC)

add_library(torvo_conversions INTERFACE)
target_include_directories(torvo_conversions SYSTEM INTERFACE ${TORVO_CONVERSIONS_INCLUDE_DIR})
# fmt's digit grouping would bring in std::locale, and with it every facet of the C++ library (a
# fifth of the page's WebAssembly); no text here groups digits.
target_compile_definitions(torvo_conversions INTERFACE FMT_HEADER_ONLY
                                                       "FMT_STATIC_THOUSANDS_SEPARATOR=','")
