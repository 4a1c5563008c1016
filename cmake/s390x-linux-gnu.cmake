# Cross build for Linux on IBM Z, a big-endian processor (Debian's
# g++-s390x-linux-gnu); tests run under qemu-s390x (qemu-user).
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CROSS_DEBIAN_ARCHITECTURE s390x)
set(CROSS_TRIPLE s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
