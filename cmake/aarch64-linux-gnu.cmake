# 64-bit Arm Linux (AArch64), cross-compiled with Debian's g++-aarch64-linux-gnu:
# cmake --toolchain cmake/aarch64-linux-gnu.cmake
#
# The build's programs run under qemu-user: ctest starts every test program under the emulator,
# and the tests give it to the programs that they start themselves (tests/). The programs load
# the dynamic loader and the C library of Debian's arm64 package (libc6:arm64, which the arm64
# ncurses brings), from where an arm64 machine has them. Not the cross toolchain's copies (qemu
# -L /usr/aarch64-linux-gnu): that loader looks in /lib/aarch64-linux-gnu first and so loads the
# package's C library, another build of glibc than its own, with which a child of fork() never
# gets past the fork.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
# pkg-config reads the arm64 packages' descriptions alone, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
