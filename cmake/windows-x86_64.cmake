# Cross-building for 64-bit Windows with Debian's MinGW-w64, the POSIX-threads variant (so that
# std::thread and std::mutex work). The project's Windows build uses it (the "windows" preset,
# scripts/windows):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/windows-x86_64.cmake
# and so does scripts/windows-libraries for the third-party libraries, with
# -DPIXMOND_WINDOWS_PREFIX naming the folder they are installed into.
# The programs run here under Wine: CMAKE_CROSSCOMPILING_EMULATOR is scripts/wine-run, so ctest
# and gtest_discover_tests start them like native ones.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PIXMOND_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PIXMOND_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PIXMOND_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${PIXMOND_MINGW}-windres)
set(CMAKE_AR ${PIXMOND_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${PIXMOND_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from MinGW's own root and from the libraries built for Windows
# (scripts/windows-libraries; by default those linked into the build folder); programs of the
# build machine from its path.
if(NOT PIXMOND_WINDOWS_PREFIX)
  set(PIXMOND_WINDOWS_PREFIX ${CMAKE_BINARY_DIR}/third-party/prefix)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${PIXMOND_MINGW} ${PIXMOND_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The environment is the whole process's: the compiler checks, which read this file again in
# folders of their own, must not point it elsewhere.
get_property(PIXMOND_IN_TRY_COMPILE GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT PIXMOND_IN_TRY_COMPILE)
  set(ENV{PKG_CONFIG_LIBDIR} ${PIXMOND_WINDOWS_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

# The C++ runtime and winpthread go inside every program, so none needs a MinGW DLL beside it.
# Linked as any static library, only what is used: winpthread taken whole would bring its own
# version information, which then stands in for the window's.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${CMAKE_EXE_LINKER_FLAGS_INIT}")
# Release programs without their symbols, as a Windows user gets them.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
# zlib's static archive rather than its import library: one DLL fewer to ship. (zbar is a DLL,
# as its licence asks.)
set(ZLIB_USE_STATIC_LIBS ON)

get_filename_component(PIXMOND_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PIXMOND_SOURCE_DIR}/scripts/wine-run ${CMAKE_BINARY_DIR})
