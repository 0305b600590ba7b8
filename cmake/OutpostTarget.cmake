# Common settings for every target of the project: warnings as the code review expects them, and the
# sanitizers when OUTPOST_SANITIZE is on.
function(outpost_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(OUTPOST_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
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
