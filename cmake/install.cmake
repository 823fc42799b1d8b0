# What `cmake --install` puts where, and the packages CPack makes from it: a Debian package on
# Linux, a zip for Windows from the MinGW-w64 cross-build.
include(GNUInstallDirs)

if(WIN32)
    # The zip is unpacked into a folder of its own: the programs, the README and the licence
    # side by side.
    install(TARGETS tovek tovek-tool RUNTIME DESTINATION .)
    install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION .)
else()
    # Debian keeps games, chess engines among them, in /usr/games with their manual pages in
    # section 6; GNUInstallDirs has no folder for games, so it is a setting of its own.
    set(TOVEK_INSTALL_GAMESDIR "games" CACHE PATH
        "Where the programs are installed, relative to the install prefix")
    install(TARGETS tovek tovek-tool RUNTIME DESTINATION ${TOVEK_INSTALL_GAMESDIR})
    install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tovek)

    # Manual pages are installed compressed (gzip -9n: no name or time stamp in the header).
    find_program(TOVEK_GZIP gzip)
    set(man_page ${CMAKE_SOURCE_DIR}/doc/tovek.6)
    if(TOVEK_GZIP)
        add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/tovek.6.gz
                           COMMAND ${TOVEK_GZIP} -9n -c ${man_page} > ${CMAKE_BINARY_DIR}/tovek.6.gz
                           DEPENDS ${man_page} VERBATIM)
        add_custom_target(tovek-man ALL DEPENDS ${CMAKE_BINARY_DIR}/tovek.6.gz)
        set(man_page ${CMAKE_BINARY_DIR}/tovek.6.gz)
    endif()
    install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

set(CPACK_PACKAGE_NAME tovek)
set(CPACK_PACKAGE_VENDOR Ostravel)
set(CPACK_PACKAGE_CONTACT Ostravel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chess engine for UCI graphical interfaces")
set(CPACK_STRIP_FILES ON)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME tovek-${PROJECT_VERSION}-beta-win64)
else()
    set(CPACK_GENERATOR DEB)
    # The engine names itself a beta of 1.0; "~" sorts it before a final 1.0.
    set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION}~beta)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION games)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # CPack puts the summary line above this text and indents it as Debian wants.
    string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
        "Tovek is a chess engine: a program without a user interface of its own that a chess\n"
        "GUI or match runner starts and drives over standard input and output with the\n"
        "Universal Chess Interface (UCI). Its one option is the size of its hash table.\n"
        "\n"
        "The package also holds tovek-tool, a developer's companion that counts move paths\n"
        "(perft), shows the static evaluation and runs the search benchmark.")
    # The library dependencies are read from the executables by dpkg-shlibdeps (dpkg-dev).
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    if(CMAKE_CROSSCOMPILING)
        # The package is for the target's architecture, in Debian's name for it, and its
        # dependencies are read with the target's libraries (cmake/cross-deb-depends.cmake).
        if(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
            set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
        else()
            message(FATAL_ERROR "no Debian architecture known for ${CMAKE_SYSTEM_PROCESSOR}")
        endif()
        # Where Debian's cross packages put the target's libraries.
        set(CPACK_TOVEK_CROSS_LIBRARY_DIR /usr/${CMAKE_LIBRARY_ARCHITECTURE}/lib)
        set(CPACK_TOVEK_CROSS_PROGRAMS ${CMAKE_BINARY_DIR}/tovek ${CMAKE_BINARY_DIR}/tovek-tool)
        set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/cross-deb-depends.cmake)
    endif()
endif()

include(CPack)
