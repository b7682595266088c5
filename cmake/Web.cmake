# The browser build (the web preset, on emscripten's toolchain file). Its libraries come from
# Debian's source packages, built by scripts/web-deps into a cached sysroot that is found here
# like a system's own folders.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "ESCAPADE_WEB needs emscripten's toolchain file: configure with `cmake --preset web`")
endif()

# Fast when the sysroot for these pins is there already; builds it (a few minutes) when not.
execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-deps OUTPUT_VARIABLE ESCAPADE_WEB_SYSROOT
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web-deps)
message(STATUS "Web libraries: ${ESCAPADE_WEB_SYSROOT}")
# New pins make a new sysroot: what an earlier configure found in another one is looked for anew.
get_cmake_property(cached CACHE_VARIABLES)
foreach(variable ${cached})
  get_property(value CACHE ${variable} PROPERTY VALUE)
  string(FIND "${value}" "${ESCAPADE_WEB_SYSROOT}" current)
  if(value MATCHES "/web-sysroot-[0-9a-f]+" AND current EQUAL -1)
    unset(${variable} CACHE)
    set(moved ON)
  endif()
endforeach()
if(moved)
  foreach(variable ${cached})
    if(variable MATCHES "^__pkg_config_checked_")
      unset(${variable} CACHE)
    endif()
  endforeach()
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${ESCAPADE_WEB_SYSROOT})
list(APPEND CMAKE_PREFIX_PATH ${ESCAPADE_WEB_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} "${ESCAPADE_WEB_SYSROOT}/lib/pkgconfig:${ESCAPADE_WEB_SYSROOT}/share/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})

# Library exceptions stay catchable, as on the desktop; memory grows with the scene. The
# coroutines are the toolchain's std::experimental ones, which it calls deprecated.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# A program run by node on the build machine (a test, a build-time tool): the machine's own
# files, its environment, and its exit status as the process's.
add_library(escapade_node_program INTERFACE)
target_link_options(escapade_node_program INTERFACE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/node-environment.js")
set_property(TARGET escapade_node_program APPEND PROPERTY INTERFACE_LINK_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/node-environment.js)

# The game's files as ESCAPADE_HOME wants them, for the command line under node.
set(ESCAPADE_WEB_GAME_HOME ${CMAKE_BINARY_DIR}/game-home)
file(MAKE_DIRECTORY ${ESCAPADE_WEB_GAME_HOME})
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/scenes ${ESCAPADE_WEB_GAME_HOME}/scenes SYMBOLIC)
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/settings ${ESCAPADE_WEB_GAME_HOME}/settings SYMBOLIC)
file(CREATE_LINK ${CMAKE_BINARY_DIR}/assets ${ESCAPADE_WEB_GAME_HOME}/assets SYMBOLIC)

# The page's program: WebGL 2 only, downloads through the browser's fetch, saves on a folder
# kept in IndexedDB, and the game's files packed beside it under /escapade (scenes/,
# settings/escapade.json, assets/), where ESCAPADE_HOME finds them. It is relinked when a
# scene, the settings or a generated asset changes.
function(escapade_web_page_program target)
  target_link_options(${target} PRIVATE -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/scenes@/escapade/scenes"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/settings/escapade.json@/escapade/settings/escapade.json"
    "SHELL:--preload-file ${ESCAPADE_ASSETS_DIR}@/escapade/assets")
  add_dependencies(${target} escapade_sounds)
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scenes/* ${CMAKE_SOURCE_DIR}/settings/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${packed})
endfunction()
