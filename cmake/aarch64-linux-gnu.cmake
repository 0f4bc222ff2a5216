# 64-bit Arm Linux (AArch64), cross-compiled with Debian's g++-aarch64-linux-gnu:
# cmake --toolchain cmake/aarch64-linux-gnu.cmake
#
# The build's programs run under qemu-user: CMake puts the emulator before every test program that
# ctest starts, and the tests that start the program themselves are given it (tests/cross/).
# qemu's -L finds the cross toolchain's C library and dynamic loader; the libraries of Debian's
# arm64 packages (multiarch: ncurses, GoogleTest) are found where that loader looks for them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64;-L;/usr/aarch64-linux-gnu)
# pkg-config reads the arm64 packages' descriptions alone, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
