# Where `cmake --install` and the Debian package put things: the programs, the manual page,
# the shell completions where each shell looks, and the Qt program's menu entry and icon.
include(GNUInstallDirs)

# zsh on Debian reads vendor completions under /usr, and site-functions under /usr/local.
if(NOT DEFINED QUARNEL_ZSH_COMPLETIONS)
    if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
        set(QUARNEL_ZSH_COMPLETIONS ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
    else()
        set(QUARNEL_ZSH_COMPLETIONS ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
    endif()
endif()

# Gives a Windows program a version resource: what Windows shows in the file's properties.
function(quarnel_add_version_resource target description)
    set(QUARNEL_FILE_NAME ${target})
    set(QUARNEL_FILE_DESCRIPTION ${description})
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in
                   ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
endfunction()
