# Device builds (32-bit ARM) of the engine and the window layer load no C++ library at run time:
# they are compiled without exceptions and run-time type information, link the C library and
# libgcc's static helpers only, and take what they need of the C++ library's compiled part
# (operator new, the out-of-line members of std::thread, std::condition_variable and the hash
# tables, function-local static guards) from VelmoraDeviceRuntime, whose symbols stay local to
# each library. Unused functions are dropped (one section per function, --gc-sections).
# Host builds are left as they are.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
  set(VELMORA_DEVICE_BUILD ON)
else()
  set(VELMORA_DEVICE_BUILD OFF)
endif()

# velmora_device_code(target [OPTIMIZE flag]): compiles target's C++ for a device library (a
# static library whose objects end up in one, or the shared library itself). OPTIMIZE replaces
# the release build's -O3: a device counts its code in kilobytes. -O3's unrolling and inlining
# cost the engine half as much code again (18,569 bytes of .text and .rodata against 11,861 at
# -O2, measured on 32-bit ARM); the window layer's paths are bound by locks and system calls
# rather than by instructions, and -Os makes it 27,924 bytes against 39,648 at -O2 and 49,220 at
# -O3.
# Does nothing on hosts.
function(velmora_device_code target)
  cmake_parse_arguments(D "" "OPTIMIZE" "" ${ARGN})
  if(NOT VELMORA_DEVICE_BUILD)
    return()
  endif()
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>
                                           -ffunction-sections -fdata-sections)
  # GCC notes that it passes some library iterators differently from GCC 6: nothing of ours
  # crosses that line (every caller and callee is compiled by the same compiler).
  target_compile_options(${target} PRIVATE -Wno-psabi)
  if(D_OPTIMIZE)
    # Comes after the configuration's flags on the command line, so it is the one that counts.
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:${D_OPTIMIZE}>)
  endif()
endfunction()

# velmora_device_library(target [EXPORTS version-script] [OPTIMIZE flag]): a shared library of
# a device build that needs no C++ library at run time. The version script, when given, names
# what it exports; --no-undefined makes a missing replacement a link error rather than a
# failure at load time.
function(velmora_device_library target)
  cmake_parse_arguments(D "" "EXPORTS;OPTIMIZE" "" ${ARGN})
  if(NOT VELMORA_DEVICE_BUILD)
    return()
  endif()
  velmora_device_code(${target} OPTIMIZE "${D_OPTIMIZE}")
  target_link_options(${target} PRIVATE -nodefaultlibs -Wl,--gc-sections -Wl,--exclude-libs,ALL
                                        -Wl,--no-undefined -Wl,--as-needed)
  if(D_EXPORTS)
    target_link_options(${target} PRIVATE -Wl,--version-script=${D_EXPORTS})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${D_EXPORTS})
  endif()
  # The runtime first, then the C and maths libraries and libgcc's arithmetic helpers (in place of the
  # C++ driver's default libraries, libstdc++ and libgcc_s among them).
  target_link_libraries(${target} PRIVATE VelmoraDeviceRuntime m c gcc)
endfunction()
