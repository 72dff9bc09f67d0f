# The Kelvane package: the state machine engine for device programs.
#
#   find_package(Kelvane REQUIRED)
#   add_executable(lamp main.c)
#   kelvane_add_generated_files(lamp Lamp.c Lamp.h)
#   target_link_libraries(lamp PRIVATE Kelvane::Kelvane)
#
# Targets, for the processor the consuming project builds for (the host, or 32-bit ARM when
# that build of the engine is installed):
#   Kelvane::KelvaneWCE_WD, Kelvane::KelvaneWCE_W     host: debug and release
#   Kelvane::KelvaneWCE_A4D, Kelvane::KelvaneWCE_A4   ARM: debug and release
#   Kelvane::KelvaneDebug, Kelvane::Kelvane           the debug and the release build of either
#   Kelvane::VelmoraWin                               the window layer the engine stands on
#   Kelvane::Tessaro                                  the tracking bridge (host only)
# The debug builds report every state change to the desktop's tracking and check the tables;
# the release builds do neither.
include(CMakeFindDependencyMacro)
find_dependency(Threads)

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(arm|ARM)")
  set(_kelvane_build arm)
  set(_kelvane_debug KelvaneWCE_A4D)
  set(_kelvane_release KelvaneWCE_A4)
else()
  set(_kelvane_build host)
  set(_kelvane_debug KelvaneWCE_WD)
  set(_kelvane_release KelvaneWCE_W)
endif()

set(_kelvane_targets "${CMAKE_CURRENT_LIST_DIR}/KelvaneTargets-${_kelvane_build}.cmake")
if(NOT EXISTS "${_kelvane_targets}")
  set(Kelvane_FOUND FALSE)
  set(Kelvane_NOT_FOUND_MESSAGE
      "the ${_kelvane_build} build of the engine is not installed in ${CMAKE_CURRENT_LIST_DIR}")
  return()
endif()
include("${_kelvane_targets}")

foreach(_kelvane_pair IN ITEMS "Kelvane;${_kelvane_release}" "KelvaneDebug;${_kelvane_debug}")
  list(GET _kelvane_pair 0 _kelvane_alias)
  list(GET _kelvane_pair 1 _kelvane_real)
  if(NOT TARGET Kelvane::${_kelvane_alias})
    add_library(Kelvane::${_kelvane_alias} INTERFACE IMPORTED)
    set_target_properties(Kelvane::${_kelvane_alias} PROPERTIES
                          INTERFACE_LINK_LIBRARIES Kelvane::${_kelvane_real})
  endif()
endforeach()

include("${CMAKE_CURRENT_LIST_DIR}/KelvaneGeneratedFiles.cmake")
unset(_kelvane_targets)
unset(_kelvane_build)
unset(_kelvane_pair)
unset(_kelvane_alias)
unset(_kelvane_real)
