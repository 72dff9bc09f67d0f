# kelvane_add_generated_files(TARGET FILE...)
#
# Adds an application's state machine files, as Velmora writes them, to a target of a device
# program. Their text is a file format and is never edited by hand, yet it warns under
# -Wall -Wextra: the heading comment of every generated file holds "/*" (-Wcomment) and the
# generated entry, exit and action bodies leave their parameters pApp and pEvent unused
# (-Wunused-parameter). So that a -Werror build stays green, exactly those two warnings are
# silenced, and only where the generated text is compiled:
#   - the generated sources (.c, .cpp) get -Wno-comment -Wno-unused-parameter;
#   - the folders of the generated headers become SYSTEM include folders of the target, so that
#     a source in another folder that includes a generated header sees no warning from it;
#   - a source of the target that stands in the same folder as a generated header finds the
#     header beside itself before any include folder (the compiler's rule for #include "..."),
#     so it gets -Wno-comment alone. Keeping the generated files in a folder of their own
#     avoids even that. Call this function after the target's own sources are added.
# Relative paths are taken from the calling folder, as add_executable takes them.
function(kelvane_add_generated_files target)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "kelvane_add_generated_files: ${target} is not a target")
  endif()
  if(NOT ARGN)
    message(FATAL_ERROR "kelvane_add_generated_files: no generated files named for ${target}")
  endif()

  set(generated_sources "")
  set(header_folders "")
  foreach(file IN LISTS ARGN)
    get_filename_component(path "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_filename_component(extension "${path}" LAST_EXT)
    string(TOLOWER "${extension}" extension)
    if(extension MATCHES "^\\.(c|cc|cpp|cxx)$")
      list(APPEND generated_sources "${path}")
    elseif(extension MATCHES "^\\.(h|hh|hpp|hxx)$")
      get_filename_component(folder "${path}" DIRECTORY)
      list(APPEND header_folders "${folder}")
    else()
      message(FATAL_ERROR "kelvane_add_generated_files: ${file} is neither a source nor a header")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES header_folders)

  target_sources(${target} PRIVATE ${ARGN})
  if(generated_sources)
    set_property(SOURCE ${generated_sources} TARGET_DIRECTORY ${target} APPEND
                 PROPERTY COMPILE_OPTIONS -Wno-comment -Wno-unused-parameter)
  endif()
  if(header_folders)
    target_include_directories(${target} SYSTEM PRIVATE ${header_folders})
  endif()

  # The target's own sources beside a generated header.
  get_target_property(target_sources ${target} SOURCES)
  get_target_property(target_folder ${target} SOURCE_DIR)
  foreach(source IN LISTS target_sources)
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${target_folder}")
    if(path IN_LIST generated_sources)
      continue()
    endif()
    get_filename_component(extension "${path}" LAST_EXT)
    string(TOLOWER "${extension}" extension)
    if(NOT extension MATCHES "^\\.(c|cc|cpp|cxx)$")
      continue()
    endif()
    get_filename_component(folder "${path}" DIRECTORY)
    if(folder IN_LIST header_folders)
      set_property(SOURCE "${path}" TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -Wno-comment)
    endif()
  endforeach()
endfunction()
