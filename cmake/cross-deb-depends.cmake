# Read by cpack for the Debian package of a cross-build: the library dependencies of the
# programs, computed by dpkg-shlibdeps for the package's architecture.
#
# Debian's cross libraries (libc6-arm64-cross and its kin, in /usr/aarch64-linux-gnu/lib) are
# found only when named with -l, and their shlibs and symbols files name either the target's
# package with an architecture qualifier ("libc6:arm64") or the cross package itself
# ("libgcc-s1-arm64-cross"). On the machine that installs the package, both are plain names.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

set(arch ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
set(scratch ${CPACK_PACKAGE_DIRECTORY}/_cross-depends)
file(REMOVE_RECURSE ${scratch})
# dpkg-shlibdeps wants to run in a source package: an empty control file is enough.
file(WRITE ${scratch}/debian/control "")
set(ENV{DEB_HOST_ARCH} ${arch})
execute_process(
    COMMAND dpkg-shlibdeps -O -l${CPACK_TOVEK_CROSS_LIBRARY_DIR} ${CPACK_TOVEK_CROSS_PROGRAMS}
    WORKING_DIRECTORY ${scratch}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE found
    ERROR_VARIABLE errors
    OUTPUT_STRIP_TRAILING_WHITESPACE)
unset(ENV{DEB_HOST_ARCH})
file(REMOVE_RECURSE ${scratch})
if(NOT status EQUAL 0 OR NOT found MATCHES "^shlibs:Depends=")
    message(FATAL_ERROR "dpkg-shlibdeps (Debian: dpkg-dev) found no dependencies for ${arch}:\n"
                        "${found}\n${errors}")
endif()

string(REGEX REPLACE "^shlibs:Depends=" "" depends "${found}")
string(REPLACE ":${arch}" "" depends "${depends}")
string(REPLACE "-${arch}-cross" "" depends "${depends}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
