# Cross-build for 64-bit ARM Linux (the phone's processor) with Debian's cross compiler and the
# arm64 multiarch libraries (scripts/setup-arm64 installs both). Programs built here run under
# user-mode qemu, so ctest, test discovery and the tests' own child programs go through it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Debian's wrapper points pkg-config at /usr/lib/aarch64-linux-gnu/pkgconfig only.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

# The multiarch libraries live beside the native ones (sysroot /), and so does the arm64 loader
# (/lib/ld-linux-aarch64.so.1), so the emulator's prefix is / too. The cross compiler's own copy
# of the C library (/usr/aarch64-linux-gnu) is for linking only: its loader with the multiarch
# libc.so.6, a different build, hangs on the first thread a program starts.
find_program(PASTA_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${PASTA_QEMU_AARCH64};-L;/")
