# Cross build for Linux on 64-bit POWER, little-endian, Debian's ppc64el
# (g++-powerpc64le-linux-gnu); tests run under qemu-ppc64le (qemu-user).
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(CROSS_DEBIAN_ARCHITECTURE ppc64el)
set(CROSS_TRIPLE powerpc64le-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
