# Builds the Debian package from the build folder with CPack and checks what it holds: the
# program, desktop entry, metainfo, user guide and icons under /usr and nothing else, and
# dependencies that dpkg-shlibdeps read from the program (Qt, ldns, libcap, the C library) plus the
# SVG plugins.
#   cmake -DBUILD_DIR=... -DOUT_DIR=... -DAPP_ID=... -DICON_SIZES=16;32 -P CheckPackage.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var BUILD_DIR OUT_DIR APP_ID ICON_SIZES)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "CheckPackage.cmake needs -D${var}=...")
    endif()
endforeach()
get_filename_component(cmake_bin ${CMAKE_COMMAND} DIRECTORY)
find_program(CPACK cpack HINTS ${cmake_bin} REQUIRED)
find_program(DPKG_DEB dpkg-deb REQUIRED)

file(REMOVE_RECURSE ${OUT_DIR})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT_DIR}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed (${result}):\n${output}")
endif()
file(GLOB debs ${OUT_DIR}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one .deb in ${OUT_DIR}, found: ${debs}\n${output}")
endif()

execute_process(COMMAND ${DPKG_DEB} --contents ${debs} OUTPUT_VARIABLE listing RESULT_VARIABLE result)
execute_process(COMMAND ${DPKG_DEB} --field ${debs} Package Depends Section
                OUTPUT_VARIABLE fields RESULT_VARIABLE result2)
if(NOT result EQUAL 0 OR NOT result2 EQUAL 0)
    message(FATAL_ERROR "dpkg-deb cannot read ${debs}")
endif()

# File names from the listing: the last column of each line, without the leading "./".
string(REPLACE "\n" ";" lines "${listing}")
set(files)
foreach(line IN LISTS lines)
    if(line MATCHES "^-.* \\./(.*)$")
        list(APPEND files "${CMAKE_MATCH_1}")
    endif()
endforeach()
set(expected
    usr/bin/${APP_ID}
    usr/share/applications/${APP_ID}.desktop
    usr/share/metainfo/org.example.uvazeza_vuvor.metainfo.xml
    usr/share/${APP_ID}/guide/index.html
    usr/share/doc/${APP_ID}/copyright
    usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg)
foreach(size IN LISTS ICON_SIZES)
    list(APPEND expected usr/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
set(problems)
foreach(path IN LISTS expected)
    if(NOT path IN_LIST files)
        list(APPEND problems "missing ${path}")
    endif()
endforeach()
foreach(path IN LISTS files)
    if(NOT path IN_LIST expected)
        list(APPEND problems "unexpected file ${path}")
    endif()
endforeach()
if(NOT listing MATCHES "-rwxr-xr-x [^\n]* \\./usr/bin/${APP_ID}\n")
    list(APPEND problems "usr/bin/${APP_ID} is not an executable file")
endif()

if(NOT fields MATCHES "Package: ${APP_ID}\n")
    list(APPEND problems "package name is not ${APP_ID}")
endif()
string(REGEX MATCH "Depends: [^\n]*" depends "${fields}")
# Each comes from a library the program links (libc6 through every binary); libqt6svg6 is named
# by hand for the icon plugins.
foreach(package libc6 libstdc\\+\\+6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6
                libqt6dbus6 libldns3 libcap2 libqt6svg6)
    if(NOT depends MATCHES "(: |, )${package}( |,|$)")
        list(APPEND problems "Depends lacks ${package}")
    endif()
endforeach()
# dpkg-shlibdeps gives lower bounds of versions; a Depends without any means it did not run.
if(NOT depends MATCHES "\\(>= ")
    list(APPEND problems "Depends has no versions from dpkg-shlibdeps")
endif()

if(problems)
    string(REPLACE ";" "\n  " problems "${problems}")
    message(FATAL_ERROR "package ${debs}:\n  ${problems}\n${depends}\n${listing}")
endif()
message(STATUS "${debs}: ${count} package, ${depends}")
