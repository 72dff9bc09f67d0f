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

# Device builds need no C++ library at run time (velmora_device_library).
include(${CMAKE_CURRENT_LIST_DIR}/VelmoraDevice.cmake)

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

# velmora_check_headers(target [FOLDER include-folder] [HEADERS header ...])
# Holds the layering in the build: every public header of target (default folder: include/ of
# the calling folder; default headers: every .h under it) is compiled alone, twice over in one file, by an object library that sees
# only what target publishes and what it declares it uses. A public header that includes a
# private header (of its own library or another), a header of a library that target does not
# link, or a header that is not self-contained, stops the build here.
function(velmora_check_headers target)
  cmake_parse_arguments(H "" "FOLDER" "HEADERS" ${ARGN})
  if(NOT H_FOLDER)
    set(H_FOLDER ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
  set(headers ${H_HEADERS})
  if(NOT headers)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${H_FOLDER} ${H_FOLDER}/*.h)
  endif()
  if(NOT headers)
    message(FATAL_ERROR "${target}: no public headers under ${H_FOLDER}")
  endif()
  set(sources)
  foreach(header IN LISTS headers)
    # A path that climbs out of the include folder or into a src/ folder would reach past the
    # include folders; refuse it before anything is compiled.
    file(STRINGS ${H_FOLDER}/${header} reaching REGEX "^[ \t]*#[ \t]*include[ \t]*\"(\\.\\./|([^\"]*/)?src/)")
    if(reaching)
      message(FATAL_ERROR "${H_FOLDER}/${header} reaches into another folder: ${reaching}")
    endif()
    set(source ${CMAKE_CURRENT_BINARY_DIR}/header_check/${target}/${header}.cpp)
    set(text "#include \"${header}\"\n#include \"${header}\"\n")
    if(EXISTS ${source})
      file(READ ${source} old)
    endif()
    if(NOT old STREQUAL text)
      file(WRITE ${source} "${text}")
    endif()
    unset(old)
    list(APPEND sources ${source})
  endforeach()
  add_library(${target}_header_check OBJECT ${sources})
  target_link_libraries(${target}_header_check PRIVATE ${target})
  velmora_warnings(${target}_header_check)
endfunction()

# Fuzzing. A fuzz tree (VELMORA_FUZZ=ON, clang) instruments all code for libFuzzer's coverage
# and builds the fuzz targets that velmora_fuzzer declares: the target "fuzzers" builds them
# all, and fuzzers.txt in the tree lists each with its seed corpus, for scripts/fuzz.
option(VELMORA_FUZZ "Instrument for libFuzzer and gather the fuzz targets (clang only)" OFF)
set(VELMORA_FUZZ_LIST ${CMAKE_BINARY_DIR}/fuzzers.txt)
if(VELMORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VELMORA_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_custom_target(fuzzers)
  file(WRITE ${VELMORA_FUZZ_LIST} "")
endif()

# velmora_fuzzer(name SOURCES fuzz/name.cpp ... [LIBS lib ...] [INCLUDES dir ...])
# A libFuzzer target, declared in the fuzz tree only (where the libraries it links are
# instrumented too). Its first source is the target itself; its seed corpus is the folder
# corpus/<name> beside that source, which must exist (the seeds and every input that ever
# found a fault are kept there).
function(velmora_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
  if(NOT VELMORA_FUZZ)
    return()
  endif()
  list(GET F_SOURCES 0 main)
  get_filename_component(main ${main} ABSOLUTE)
  get_filename_component(folder ${main} DIRECTORY)
  set(corpus ${folder}/corpus/${name})
  if(NOT IS_DIRECTORY ${corpus})
    message(FATAL_ERROR "fuzz target ${name} has no seed corpus (expected the folder ${corpus})")
  endif()
  add_executable(${name} ${F_SOURCES})
  target_include_directories(${name} PRIVATE ${F_INCLUDES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  velmora_warnings(${name})
  set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  add_dependencies(fuzzers ${name})
  file(APPEND ${VELMORA_FUZZ_LIST} "${name}\t${corpus}\n")
endfunction()
