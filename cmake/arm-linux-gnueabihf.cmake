# Cross build for Linux on 32-bit ARM with hardware floating point, Debian's
# armhf (g++-arm-linux-gnueabihf: ARMv7 and later); tests run under qemu-arm
# (qemu-user).
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CROSS_DEBIAN_ARCHITECTURE armhf)
set(CROSS_TRIPLE arm-linux-gnueabihf)
set(CROSS_QEMU arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
