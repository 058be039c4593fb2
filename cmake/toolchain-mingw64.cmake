# Cross-building for 64-bit Windows with Debian's mingw-w64, in its posix
# thread form (std::thread and std::mutex need it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUILLMAR_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUILLMAR_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUILLMAR_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${QUILLMAR_MINGW}-windres)
set(CMAKE_AR ${QUILLMAR_MINGW}-gcc-ar-posix)
set(CMAKE_RANLIB ${QUILLMAR_MINGW}-gcc-ranlib-posix)

# The libraries cross-built by scripts/build-windows live in the prefixes of
# QUILLMAR_WINDOWS_PREFIX (a list); nothing of the build machine's own is taken.
set(CMAKE_FIND_ROOT_PATH /usr/${QUILLMAR_MINGW} ${QUILLMAR_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUILLMAR_WINDOWS_PREFIX)

# Tests run through wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
