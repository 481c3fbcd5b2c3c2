# Cross-compiling torvo-pll for 64-bit Windows with Debian's MinGW-w64 (POSIX threads flavour).
# Use: cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TORVO_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TORVO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TORVO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TORVO_MINGW_PREFIX}-windres)

# Only the cross-compiler's own tree is searched for headers and libraries: the build machine's
# /usr/include would put glibc's headers before MinGW's.
set(CMAKE_FIND_ROOT_PATH /usr/${TORVO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
