# Cross-compiles for Windows with Debian's mingw-w64 compilers. Included by the per-architecture
# toolchain files, which set TRILIZA_MINGW_TRIPLET first.
#
# The -posix compilers are the ones whose C++ runtime has std::mutex and std::thread (the -win32
# ones lack them); everything is linked statically, so that the exe needs no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${TRILIZA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRILIZA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TRILIZA_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TRILIZA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Stripped: the symbols alone would triple the size of each exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -s")
