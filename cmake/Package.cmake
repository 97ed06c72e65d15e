# A Debian package of the installed tree (`cpack` in the build folder, or scripts/package-check.sh).
# Its library dependencies are read from the built program by dpkg-shlibdeps; the Qt SVG plugins,
# which the program loads at run time to draw its icons, are named by hand since no binary links
# them. The package grants no capability: ICMP works through the ping_group_range sysctl, or an
# administrator runs `setcap cap_net_raw+p` on the installed program.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${UVV_APP_ID})
set(CPACK_PACKAGE_VENDOR "The DOD Uvazeza Vuvor developers")
set(CPACK_PACKAGE_CONTACT "The DOD Uvazeza Vuvor developers <maintainers@uvazeza-vuvor.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Network information tools in one window")
set(CPACK_PACKAGE_DESCRIPTION
    "DNS lookup, IP scanner, traceroute, ping, whois, finger, time and quote clients, a port\n\
scanner, NetBIOS node status and the local machine's network set-up, as pages of one window.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://uvazeza-vuvor.example.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
# Only the program's own files: test and benchmark targets install nothing.
include(CPack)
