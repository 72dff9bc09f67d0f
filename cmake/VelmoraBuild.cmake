# Compiler settings, sanitizers and test helpers shared by every folder.

if(VELMORA_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(VELMORA_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT VELMORA_SANITIZE STREQUAL "")
  message(FATAL_ERROR "VELMORA_SANITIZE must be empty, 'address' or 'thread'")
endif()

# kelvane_add_generated_files(target files...): the installed package's function, for the
# example programs of this tree too.
include(${CMAKE_CURRENT_LIST_DIR}/package/KelvaneGeneratedFiles.cmake)

# Strict warnings on our own targets (not on third-party code built alongside).
function(velmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # GCC 12 reports -Wrestrict on its own std::string concatenation ("a" + s) in optimised
  # builds, a known false positive of that compiler (GCC bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
  endif()
endfunction()

# GoogleTest: the host's packaged library, or built from the packaged sources when cross-building.
if(CMAKE_CROSSCOMPILING)
  # The packaged sources define the GTest:: targets themselves.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# velmora_test(name SOURCES a.cpp ... LIBS lib ... [LABELS l ...])
# A GoogleTest executable whose cases ctest lists one by one.
function(velmora_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  velmora_warnings(${name})
  # Tests never touch the per-user folder of whoever runs them: unless a test chooses its own,
  # the window layer's sockets, shared sections and settings go to a folder of the build tree.
  # That holds for discovery too, which runs every program (--gtest_list_tests) whenever ctest
  # starts, ctest -N included, and takes no environment of its own: the programs are started
  # through "cmake -E env", ahead of the emulator of a cross build, for discovery and for runs.
  set(test_home "VELMORA_HOME=${CMAKE_BINARY_DIR}/test-home")
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
               ${CMAKE_COMMAND} -E env ${test_home} ${CMAKE_CROSSCOMPILING_EMULATOR})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120 ENVIRONMENT "${test_home}")
  # The labels are set once the cases are known: handed through gtest_discover_tests, a list of
  # labels would keep only its first item (and "threads" would select nothing).
  if(T_LABELS)
    set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
    file(WRITE ${labels_file}
         "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${T_LABELS}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
  endif()
endfunction()
