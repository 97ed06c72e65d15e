# Installs the build into a scratch prefix and checks that every file a desktop expects is there:
# the program, the desktop entry, the metainfo, the copyright file, the scalable icon and a PNG of the right size in
# each hicolor size folder.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -DICON_SIZES=16;32 -DBINDIR=bin
#         -DDATADIR=share -P CheckInstall.cmake
foreach(var BUILD_DIR PREFIX APP_ID ICON_SIZES BINDIR DATADIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "CheckInstall.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

set(missing)
foreach(path
        ${BINDIR}/${APP_ID}
        ${DATADIR}/applications/${APP_ID}.desktop
        ${DATADIR}/metainfo/org.example.uvazeza_vuvor.metainfo.xml
        ${DATADIR}/doc/${APP_ID}/copyright
        ${DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg)
    if(NOT EXISTS ${PREFIX}/${path})
        list(APPEND missing ${path})
    endif()
endforeach()
if(NOT IS_DIRECTORY ${PREFIX}/${BINDIR} OR IS_DIRECTORY ${PREFIX}/${BINDIR}/${APP_ID})
    list(APPEND missing "${BINDIR}/${APP_ID} (a program file)")
endif()

# A PNG's width and height are the big-endian 32-bit numbers at bytes 16 and 20.
foreach(size IN LISTS ICON_SIZES)
    set(png ${PREFIX}/${DATADIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
    if(NOT EXISTS ${png})
        list(APPEND missing ${DATADIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
        continue()
    endif()
    file(READ ${png} signature LIMIT 8 HEX)
    file(READ ${png} width OFFSET 16 LIMIT 4 HEX)
    file(READ ${png} height OFFSET 20 LIMIT 4 HEX)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
        list(APPEND missing "${size}x${size} icon is not a ${size}x${size} PNG (${width}x${height})")
    endif()
endforeach()

file(REMOVE_RECURSE ${PREFIX})
if(missing)
    list(JOIN missing "\n  " text)
    message(FATAL_ERROR "Installed tree is incomplete:\n  ${text}")
endif()
message(STATUS "Installed tree complete")
