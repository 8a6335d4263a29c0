# Each library reaches its users through an include root of its own, <build>/include/<target>,
# holding symbolic links to its headers only: "engine/layout.h" resolves in a target that links
# cercles::engine and nowhere else, so an #include cannot reach a library the target does not
# link. The headers stay where they are; only what the compiler searches changes.
#
#   cercles_library_includes(<target> <folder> [BASE <dir>] [HEADERS <glob>...]
#                            [EXCLUDE <header>...] [INTERNAL <header>...])
#
# <folder> is the include prefix, a folder under BASE (default: src). HEADERS are globs relative
# to it (default: *.h); EXCLUDE leaves out the headers of another library sharing the folder.
# INTERNAL headers are not the library's interface: its own sources reach them, and so do the
# tests through <target>_internals, its users do not.
function(cercles_library_includes target folder)
  cmake_parse_arguments(ARG "" "BASE" "HEADERS;EXCLUDE;INTERNAL" ${ARGN})
  if(NOT ARG_BASE)
    set(ARG_BASE ${PROJECT_SOURCE_DIR}/src)
  endif()
  if(NOT ARG_HEADERS)
    set(ARG_HEADERS "*.h")
  endif()
  set(source ${ARG_BASE}/${folder})
  set(globs "")
  foreach(pattern IN LISTS ARG_HEADERS)
    list(APPEND globs ${source}/${pattern})
  endforeach()
  file(GLOB headers RELATIVE ${source} CONFIGURE_DEPENDS ${globs})
  if(ARG_EXCLUDE OR ARG_INTERNAL)
    list(REMOVE_ITEM headers ${ARG_EXCLUDE} ${ARG_INTERNAL})
  endif()

  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  else()
    set(scope PUBLIC)
  endif()
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  cercles_link_headers(${root} ${source} ${folder} ${headers})
  target_include_directories(${target} ${scope} ${root})

  if(ARG_INTERNAL)
    set(internal ${PROJECT_BINARY_DIR}/include/${target}_internals)
    cercles_link_headers(${internal} ${source} ${folder} ${ARG_INTERNAL})
    target_include_directories(${target} PRIVATE ${internal})
    add_library(${target}_internals INTERFACE)
    target_include_directories(${target}_internals INTERFACE ${internal})
    target_link_libraries(${target}_internals INTERFACE ${target})
  endif()
endfunction()

# The root is made afresh at each configure, so that a header removed or moved leaves no link.
function(cercles_link_headers root source folder)
  file(REMOVE_RECURSE ${root})
  foreach(header IN LISTS ARGN)
    get_filename_component(parent ${root}/${folder}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${source}/${header} ${root}/${folder}/${header} SYMBOLIC)
  endforeach()
  file(MAKE_DIRECTORY ${root})
endfunction()
