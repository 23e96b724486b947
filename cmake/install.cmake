# What `cmake --install` lays out under the prefix. Every path is relative to the prefix
# and every RPATH relative to $ORIGIN, so an installed prefix works wherever it lies with
# no environment variables, and the Debian package is the same layout under /usr.
#
# pip's build (KX_PYTHON_WHEEL) installs the package folder with its extension and,
# beside it, the driver libraries it loads, and the `kestrix` program, which pip puts in
# the environment's bin/.

if(KX_PYTHON_WHEEL)
  set(KX_DRIVER_LIBDIR ${KX_PYTHON_SITE}/kestrix)
else()
  set(KX_DRIVER_LIBDIR ${CMAKE_INSTALL_LIBDIR})
endif()

# The RPATH that a file installed in the prefix's folder `dir` needs to find the driver
# libraries: the driver loader opens them by their bare name, which dlopen looks up in
# the RUNPATH of the object that calls it.
function(kx_install_rpath target dir)
  cmake_path(RELATIVE_PATH KX_DRIVER_LIBDIR BASE_DIRECTORY ${dir} OUTPUT_VARIABLE relative)
  if(relative STREQUAL "." OR relative STREQUAL "")
    set(rpath "$ORIGIN")
  else()
    string(REGEX REPLACE "/$" "" relative "${relative}")
    set(rpath "$ORIGIN/${relative}")
  endif()
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "${rpath}")
endfunction()

# The driver libraries and the component server, with versioned sonames. The loader and
# `kestrix register` open them by their unversioned names, so the links of those names
# are part of the runtime, not of a development package. A wheel holds no links (each
# would become a copy): there the driver libraries have only the name the loader opens.
if(NOT KX_PYTHON_WHEEL)
  foreach(target kx_nidaq32 kx_nidex32 kestrixdaq_server)
    set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION}
                                               SOVERSION ${PROJECT_VERSION_MAJOR})
  endforeach()
endif()
install(TARGETS kx_nidaq32 kx_nidex32 LIBRARY DESTINATION ${KX_DRIVER_LIBDIR})
if(TARGET kx_python)
  kx_install_rpath(kx_python ${KX_PYTHON_SITE}/kestrix)
endif()

# `kestrix register` looks for the component server beside itself, then here.
cmake_path(RELATIVE_PATH CMAKE_INSTALL_LIBDIR BASE_DIRECTORY ${CMAKE_INSTALL_BINDIR}
           OUTPUT_VARIABLE kx_libdir_from_bindir)
target_compile_definitions(kestrix PRIVATE KX_LIBDIR_FROM_BINDIR="${kx_libdir_from_bindir}")
install(TARGETS kestrix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(KX_PYTHON_WHEEL)
  # pip installs bin/ and the package under one prefix, the package in the site folder of
  # the Python that scikit-build names: site-packages, or dist-packages for Debian's.
  string(REGEX MATCH "^[0-9]+\\.[0-9]+" kx_python_version "${PYTHON_VERSION_STRING}")
  set_target_properties(kestrix PROPERTIES INSTALL_RPATH
    "$ORIGIN/../lib/python${kx_python_version}/site-packages/kestrix:$ORIGIN/../lib/python${kx_python_version}/dist-packages/kestrix")
  return()
endif()

install(TARGETS kestrixdaq_server LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
kx_install_rpath(kestrix ${CMAKE_INSTALL_BINDIR})
if(TARGET workbench)
  # Installed under a name of its own: a program called "workbench" in /usr/bin would
  # say nothing of what it is.
  set_target_properties(workbench PROPERTIES OUTPUT_NAME kestrix-workbench)
  kx_install_rpath(workbench ${CMAKE_INSTALL_BINDIR})
  install(TARGETS workbench RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The C++ SDK: its headers, its library, a CMake package and a pkg-config file.
kx_install_rpath(kestrix_sdk ${CMAKE_INSTALL_LIBDIR})
install(TARGETS kestrix_sdk EXPORT KestrixDAQTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY include/kestrix DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_BINARY_DIR}/generated/kestrix/version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kestrix)
set(kx_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/KestrixDAQ)
install(EXPORT KestrixDAQTargets NAMESPACE KestrixDAQ:: DESTINATION ${kx_cmake_dir})
include(CMakePackageConfigHelpers)
configure_package_config_file(cmake/KestrixDAQConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/KestrixDAQConfig.cmake
                              INSTALL_DESTINATION ${kx_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/KestrixDAQConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KestrixDAQConfig.cmake
              ${PROJECT_BINARY_DIR}/KestrixDAQConfigVersion.cmake
        DESTINATION ${kx_cmake_dir})
cmake_path(RELATIVE_PATH CMAKE_INSTALL_PREFIX BASE_DIRECTORY
           ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig
           OUTPUT_VARIABLE KX_PC_PREFIX_FROM_PCDIR)
string(REGEX REPLACE "/$" "" KX_PC_PREFIX_FROM_PCDIR "${KX_PC_PREFIX_FROM_PCDIR}")
configure_file(cmake/kestrix.pc.in ${PROJECT_BINARY_DIR}/kestrix.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kestrix.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# Named after the Debian package, as Debian keeps documentation.
set(KX_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/kestrixdaq)
install(FILES README.md docs/shell.md docs/sim.md docs/python.md docs/comedi.md
              docs/embedding.md
        DESTINATION ${KX_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${KX_DOCDIR}/examples)

add_subdirectory(packaging)
