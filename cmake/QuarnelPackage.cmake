# The Debian package, made by CPack (`cpack -G DEB` in the build folder): the command-line
# fader and the Qt program, with the manual page, the completions and the menu entry. Its
# dependencies are read off the programs by dpkg-shlibdeps (Debian's dpkg-dev). Configure
# with -DCMAKE_INSTALL_PREFIX=/usr first, so that each file goes where Debian's shells look
# (zsh's completions differ under /usr).
set(CPACK_PACKAGE_NAME quarnel-fader)
set(CPACK_PACKAGE_VENDOR "${QUARNEL_VENDOR}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text fader: one colour tag per character")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Quarnel Fader turns a message into chat markup in which every character\n"
    "carries its own colour tag, so that the colours run smoothly across the\n"
    "message. quarnel-fade does it from the command line, also as HTML, BBCode,\n"
    "Minecraft codes or terminal colours; quarnel-fader picks the colours with\n"
    "sliders in two small windows beside a stand-in chat client.")
set(CPACK_PACKAGE_CONTACT "${QUARNEL_VENDOR} <quarnel-fader@users.noreply.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_SOURCE_GENERATOR "")

# The same sources make the same package, byte for byte: every date in it (the change log's,
# the files' and the archives' times) is the last commit's, unless SOURCE_DATE_EPOCH says
# another, as reproducible builds take it; outside a checkout, the change log template's.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(QUARNEL_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                        OUTPUT_VARIABLE QUARNEL_SOURCE_DATE_EPOCH
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT QUARNEL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
        file(TIMESTAMP ${PROJECT_SOURCE_DIR}/packaging/changelog.in QUARNEL_SOURCE_DATE_EPOCH "%s"
             UTC)
    endif()
endif()
# CPack takes the time from the variable as it runs: its own configuration sets it.
file(WRITE ${CMAKE_BINARY_DIR}/quarnel-cpack-options.cmake
     "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
     "    set(ENV{SOURCE_DATE_EPOCH} ${QUARNEL_SOURCE_DATE_EPOCH})\n"
     "endif()\n")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/quarnel-cpack-options.cmake)
include(CPack)

# What Debian wants of every package: its copyright and its change log, compressed.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
set(build_date_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${QUARNEL_SOURCE_DATE_EPOCH})
string(TIMESTAMP QUARNEL_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(build_date_epoch STREQUAL "")
    unset(ENV{SOURCE_DATE_EPOCH})
else()
    set(ENV{SOURCE_DATE_EPOCH} ${build_date_epoch})
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/share/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/share/changelog.gz
                   COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/share/changelog
                   DEPENDS ${CMAKE_BINARY_DIR}/share/changelog VERBATIM)
add_custom_target(quarnel_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/share/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/share/changelog.gz
        DESTINATION ${doc_dir})
