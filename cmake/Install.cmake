# Installation: the program, its desktop entry, AppStream metainfo and icons in the hicolor theme
# (one PNG per size, rendered from our SVG at build time, plus the scalable SVG). Granting
# cap_net_raw to the installed program, as a permitted capability only, is opt-in (UVV_SETCAP).

set(UVV_APP_ID dod-uvazeza-vuvor)
set(UVV_APP_ICON_SVG ${PROJECT_SOURCE_DIR}/src/shell/ui/icons/dod-uvazeza-vuvor.svg)
set(UVV_ICON_SIZES 16 32 48 64 128 256)

if(TARGET dod-uvazeza-vuvor)
    install(TARGETS dod-uvazeza-vuvor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The user guide, where the program looks for it: <prefix>/share/<app>/guide beside <prefix>/bin.
install(FILES ${PROJECT_SOURCE_DIR}/docs/guide/index.html
        DESTINATION ${CMAKE_INSTALL_DATADIR}/${UVV_APP_ID}/guide)
# The licence, as Debian keeps a package's copyright file.
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${UVV_APP_ID})
install(FILES ${PROJECT_SOURCE_DIR}/data/${UVV_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/org.example.uvazeza_vuvor.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${UVV_APP_ICON_SVG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${UVV_APP_ID}.svg)

# Render the PNG sizes with a small Qt tool of ours (Qt's SVG image plugin does the drawing).
add_executable(uvv_render_icon ${PROJECT_SOURCE_DIR}/src/app/tools/RenderIcon.cpp)
target_link_libraries(uvv_render_icon PRIVATE Qt6::Gui)
set(UVV_ICON_PNGS)
foreach(size IN LISTS UVV_ICON_SIZES)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${UVV_APP_ID}.png)
    add_custom_command(
        OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
        COMMAND uvv_render_icon ${UVV_APP_ICON_SVG} ${size} ${png}
        DEPENDS uvv_render_icon ${UVV_APP_ICON_SVG}
        COMMENT "Rendering the ${size}x${size} application icon"
        VERBATIM)
    list(APPEND UVV_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(uvv_desktop_icons ALL DEPENDS ${UVV_ICON_PNGS})

if(UVV_SETCAP)
    find_program(UVV_SETCAP_PROGRAM setcap PATHS /usr/sbin /sbin REQUIRED)
    # Raw ICMP sockets without root for traceroute and ping; runs after the program is installed.
    # Permitted only: the program raises it just to open its raw socket at start and then drops it.
    # The prefix is read when installing, so `cmake --install --prefix` and DESTDIR are honoured.
    if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
        set(uvv_bindir "${CMAKE_INSTALL_BINDIR}")
    else()
        set(uvv_bindir "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}")
    endif()
    install(CODE "
        set(uvv_binary \"\$ENV{DESTDIR}${uvv_bindir}/$<TARGET_FILE_NAME:dod-uvazeza-vuvor>\")
        message(STATUS \"Granting cap_net_raw (permitted) to \${uvv_binary}\")
        execute_process(COMMAND \"${UVV_SETCAP_PROGRAM}\" cap_net_raw+p \"\${uvv_binary}\"
                        RESULT_VARIABLE uvv_setcap_result)
        if(NOT uvv_setcap_result EQUAL 0)
            message(FATAL_ERROR \"setcap cap_net_raw+p failed on \${uvv_binary} (\${uvv_setcap_result})\")
        endif()")
endif()

# Checks of the installed tree and of the desktop metadata, run with the other tests.
if(UVV_BUILD_TESTS)
    add_test(NAME install_layout
             COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                     -DPREFIX=${CMAKE_BINARY_DIR}/install-check -DAPP_ID=${UVV_APP_ID}
                     "-DICON_SIZES=${UVV_ICON_SIZES}" -DBINDIR=${CMAKE_INSTALL_BINDIR}
                     -DDATADIR=${CMAKE_INSTALL_DATADIR}
                     -P ${PROJECT_SOURCE_DIR}/cmake/CheckInstall.cmake)
    # Builds the .deb with CPack in the build folder and checks its files and dependencies.
    add_test(NAME package_contents
             COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                     -DOUT_DIR=${CMAKE_BINARY_DIR}/package-check -DAPP_ID=${UVV_APP_ID}
                     "-DICON_SIZES=${UVV_ICON_SIZES}"
                     -P ${PROJECT_SOURCE_DIR}/cmake/CheckPackage.cmake)
    # The validators come from Debian's appstream and desktop-file-utils; without them the checks
    # report themselves as skipped.
    find_program(UVV_APPSTREAMCLI appstreamcli)
    find_program(UVV_DESKTOP_FILE_VALIDATE desktop-file-validate)
    if(UVV_APPSTREAMCLI)
        add_test(NAME metainfo_valid
                 COMMAND ${UVV_APPSTREAMCLI} validate --no-net
                         ${PROJECT_SOURCE_DIR}/data/org.example.uvazeza_vuvor.metainfo.xml)
    else()
        add_test(NAME metainfo_valid
                 COMMAND sh -c "echo 'skipped: appstreamcli (package appstream) is not installed'; exit 77")
        set_tests_properties(metainfo_valid PROPERTIES SKIP_RETURN_CODE 77)
    endif()
    if(UVV_DESKTOP_FILE_VALIDATE)
        add_test(NAME desktop_entry_valid
                 COMMAND ${UVV_DESKTOP_FILE_VALIDATE} ${PROJECT_SOURCE_DIR}/data/${UVV_APP_ID}.desktop)
    else()
        add_test(NAME desktop_entry_valid
                 COMMAND sh -c "echo 'skipped: desktop-file-validate (package desktop-file-utils) is not installed'; exit 77")
        set_tests_properties(desktop_entry_valid PROPERTIES SKIP_RETURN_CODE 77)
    endif()
endif()
