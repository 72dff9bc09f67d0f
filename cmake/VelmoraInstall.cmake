# What "cmake --install" puts in place: the engine's builds with sme.h, the window layer's
# headers, the bridge, the hosts with the libraries they load, the help topics, the CMake package
# Kelvane and its pkg-config files.
#
# Layout under the prefix:
#   include/                       sme.h, vwin/*.h, tessaro/tessaro.h
#   lib/                           the host's libraries (lib/arm-linux-gnueabihf/ for ARM)
#   lib/cmake/Kelvane/             one package for both: KelvaneConfig.cmake picks the targets
#                                  file of the processor the consuming project builds for
#   <libdir>/pkgconfig/            kelvane.pc (release build), kelvane-debug.pc
#   bin/                           the hosts and the installation commands
#   share/velmora/help/Lumbrix.chm the help topics (installed by the add-in's folder)
#   share/man/man1/velmora.1       the command line's manual page
#   share/velmora/examples/        the example solutions
# Installed programs find the libraries through $ORIGIN, so the tree can be moved whole.
include(CMakePackageConfigHelpers)

if(KELVANE_DEVICE_BUILD)
  set(velmora_install_build arm)
  set(VELMORA_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE})
  if(NOT CMAKE_LIBRARY_ARCHITECTURE)
    set(VELMORA_INSTALL_LIBDIR lib/arm-linux-gnueabihf)
  endif()
  set(kelvane_pc_up ../../..)
else()
  set(velmora_install_build host)
  set(VELMORA_INSTALL_LIBDIR lib)
  set(kelvane_pc_up ../..)
endif()
set(kelvane_package_dir lib/cmake/Kelvane)

# The libraries: the engine and what it stands on go into the package's export set; the rest
# are installed for the hosts that load them.
set(kelvane_exported VelmoraWin ${KELVANE_DEBUG_LIB} ${KELVANE_RELEASE_LIB})
if(TARGET Tessaro)
  list(APPEND kelvane_exported Tessaro)
endif()
set_target_properties(${kelvane_exported} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${kelvane_exported} EXPORT KelvaneTargets
        LIBRARY DESTINATION ${VELMORA_INSTALL_LIBDIR}
        RUNTIME DESTINATION bin
        INCLUDES DESTINATION include)
install(EXPORT KelvaneTargets NAMESPACE Kelvane::
        FILE KelvaneTargets-${velmora_install_build}.cmake
        DESTINATION ${kelvane_package_dir})

install(FILES ${PROJECT_SOURCE_DIR}/engine/include/sme.h DESTINATION include)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/win/include/vwin DESTINATION include)
if(TARGET Tessaro)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/bridge/include/tessaro DESTINATION include)
endif()

write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/KelvaneConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion
                                 ARCH_INDEPENDENT)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/package/KelvaneConfig.cmake
              ${PROJECT_SOURCE_DIR}/cmake/package/KelvaneGeneratedFiles.cmake
              ${CMAKE_BINARY_DIR}/package/KelvaneConfigVersion.cmake
        DESTINATION ${kelvane_package_dir})

# kelvane.pc for the release build, kelvane-debug.pc for the debug build.
set(KELVANE_PC_UP ${kelvane_pc_up})
set(KELVANE_PC_LIBDIR ${VELMORA_INSTALL_LIBDIR})
foreach(variant IN ITEMS release debug)
  if(variant STREQUAL "release")
    set(KELVANE_PC_SUFFIX "")
    set(KELVANE_PC_WHAT "release build")
    set(KELVANE_PC_LIB ${KELVANE_RELEASE_LIB})
    set(pc_name kelvane.pc)
  else()
    set(KELVANE_PC_SUFFIX " (debug)")
    set(KELVANE_PC_WHAT "debug build: state tracking, memory messages, table checks")
    set(KELVANE_PC_LIB ${KELVANE_DEBUG_LIB})
    set(pc_name kelvane-debug.pc)
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/package/kelvane.pc.in
                 ${CMAKE_BINARY_DIR}/package/${pc_name} @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/package/${pc_name} DESTINATION ${VELMORA_INSTALL_LIBDIR}/pkgconfig)
endforeach()

# The hosts and the libraries they load at run time (the add-in and the control by their
# registration, the rest by linking).
if(NOT KELVANE_DEVICE_BUILD)
  set(velmora_host_libraries VelmoraCom VelmoraIde VelmoraUi Lumbrix Ramulo)
  set(velmora_host_programs velmora velmora-studio velmora-rapid velmora-regsvr lumbrix-register)
  foreach(library IN LISTS velmora_host_libraries)
    if(TARGET ${library})
      set_target_properties(${library} PROPERTIES INSTALL_RPATH "$ORIGIN")
      install(TARGETS ${library} LIBRARY DESTINATION ${VELMORA_INSTALL_LIBDIR})
    endif()
  endforeach()
  foreach(program IN LISTS velmora_host_programs)
    if(TARGET ${program})
      set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN/../${VELMORA_INSTALL_LIBDIR}")
      install(TARGETS ${program} RUNTIME DESTINATION bin)
    endif()
  endforeach()
  if(EXISTS ${PROJECT_SOURCE_DIR}/docs/velmora.1)
    install(FILES ${PROJECT_SOURCE_DIR}/docs/velmora.1 DESTINATION share/man/man1)
  endif()
endif()
