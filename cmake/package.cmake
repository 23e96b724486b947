# The Debian package: `cpack -G DEB` in a build folder packs what `cmake --install` lays
# out, under /usr. The libraries' dependencies come from dpkg-shlibdeps; the Python
# package's, which no ELF file names, are written here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrixdaq)
set(CPACK_PACKAGE_VENDOR "KestrixDAQ")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Kestrix DAQ Control: the embeddable data-acquisition control AnalogIO")
set(CPACK_PACKAGE_DESCRIPTION
    "AnalogIO finds data-acquisition boards, acquires and sends analog data through the\n"
    "board driver's C interface, with a simulated board when no hardware is present.\n"
    "The package holds the kestrix command line and shell, the Qt workbench, the driver\n"
    "libraries, the component server, the Python module and the C++ SDK.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "KestrixDAQ developers <kestrixdaq@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package is for running: the build's debugging information stays in the build.
set(CPACK_STRIP_FILES ON)
# The extension module is built for one Python, whose version the site folder names.
if(KX_PYTHON_SITE MATCHES "python([0-9]+)\\.([0-9]+)")
  math(EXPR kx_python_next "${CMAKE_MATCH_2} + 1")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "python3 (>= ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}), python3 (<< ${CMAKE_MATCH_1}.${kx_python_next}), python3-numpy")
endif()
include(CPack)
