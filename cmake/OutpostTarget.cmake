# Common settings for every target of the project: warnings as the code review expects them, and the
# sanitizers when OUTPOST_SANITIZE is on. float-cast-overflow is not part of -fsanitize=undefined
# in GCC or clang; it is where a NaN or huge float read from a save or a data file turns into an
# undefined integer, so the test build asks for it by name.
function(outpost_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(OUTPOST_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                           -fno-sanitize-recover=undefined,float-cast-overflow)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow)
    # The test build keeps full debug information for the sanitizers' reports; compressed, its
    # objects and half a dozen statically linked programs take a third of the disk.
    target_compile_options(${target} PRIVATE -gz)
    target_link_options(${target} PRIVATE -gz)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # clang 14 cannot emit its function-type checks into coroutine frames ("Cannot represent a
      # difference across sections"); the other checks stay.
      target_compile_options(${target} PRIVATE -fno-sanitize=function)
    endif()
  endif()
  if(OUTPOST_FUZZ)
    # Coverage for libFuzzer in every library; the fuzz targets themselves link the fuzzer.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# Sources of a library: every .cpp below the given folders. New files need no CMake edit.
function(outpost_collect_sources out)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# Links libraries whole: components and records register themselves from static initialisers,
# which a normal static link would drop. Interface libraries are linked as they are.
function(outpost_link_whole target)
  foreach(lib IN LISTS ARGN)
    get_target_property(lib_type ${lib} TYPE)
    if(lib_type STREQUAL "STATIC_LIBRARY")
      target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
      # Libraries reach the target through others too (game links engine); the whole link wins.
      set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
    else()
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
endfunction()
