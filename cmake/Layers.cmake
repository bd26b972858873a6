# The layers of src/, lowest first. Each layer is one library; a file may include headers of
# its own layer and of the layers it USES, never of one above. Inside a layer the FOLDERS are
# listed lowest first as well: a folder may include the folders before it, so two folders of
# one layer never include each other. A folder is matched by its longest entry here
# ("board/model" before "board"); a subfolder no entry names belongs to its parent's entry.
#
# Read by the top-level CMakeLists (which sources make which library) and by
# cmake/CheckLayers.cmake (the include check every build runs).

set(TINDLE_LAYERS "")
macro(tindle_layer name)
  cmake_parse_arguments(_layer "" "" "FOLDERS;USES" ${ARGN})
  list(APPEND TINDLE_LAYERS ${name})
  set(TINDLE_LAYER_${name}_FOLDERS ${_layer_FOLDERS})
  set(TINDLE_LAYER_${name}_USES ${_layer_USES})
endmacro()

# Our own small engine: nothing of the game.
tindle_layer(engine FOLDERS engine)
# Level records and files, the board's rules: the engine's plain parts, no nodes.
tindle_layer(board_model FOLDERS board/level board/model USES engine)
# The device front (Loom, the native helper's interface, GameHelper, the build's switches), the
# panel framework, the save and the board's geometry.
tindle_layer(base FOLDERS device framework layout data USES board_model engine)
# The algorithms the game and the tools share. The validator checks boards with the game's
# own layout and lesson table, so it stands on base.
tindle_layer(solving
  FOLDERS tools/solver tools/generator tools/daily tools/recreation tools/soak tools/finder tools/validate tools/levelbuild
  USES base board_model engine)
# Remote config, downloads, adverts, purchases, analytics, the loading manager.
tindle_layer(online FOLDERS online USES base board_model engine)
# The scene code: the hub, the board nodes, the store and its popups, the screens.
tindle_layer(game FOLDERS hub board store screens USES solving online base board_model engine)
# The backends: the desktop stand-ins of the native helper, SDL, the page.
tindle_layer(platform FOLDERS platform platform/desktop platform/sdl platform/web USES online base board_model engine)
# The program: command line, scripts, wiring.
tindle_layer(app FOLDERS app USES platform game online solving base board_model engine)
# The designer tools' commands: no scene code, no window.
tindle_layer(tools FOLDERS tools USES solving online base board_model engine)

# The folder entry and layer a path under src/ ("board/model/rules.cpp") belongs to; empty
# when no entry holds it.
function(tindle_unit_of path outUnit outLayer)
  get_filename_component(dir "${path}" DIRECTORY)
  set(best "")
  set(bestLayer "")
  set(bestLength -1)
  foreach(layer ${TINDLE_LAYERS})
    foreach(folder ${TINDLE_LAYER_${layer}_FOLDERS})
      string(LENGTH "${folder}" length)
      if(dir STREQUAL folder OR dir MATCHES "^${folder}/")
        if(length GREATER bestLength)
          set(best ${folder})
          set(bestLayer ${layer})
          set(bestLength ${length})
        endif()
      endif()
    endforeach()
  endforeach()
  set(${outUnit} "${best}" PARENT_SCOPE)
  set(${outLayer} "${bestLayer}" PARENT_SCOPE)
endfunction()

# The sources under `srcDir` (absolute) of one layer's folders.
function(tindle_layer_sources layer srcDir out)
  set(result "")
  foreach(folder ${TINDLE_LAYER_${layer}_FOLDERS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${srcDir} ${srcDir}/${folder}/*.cpp)
    foreach(f ${found})
      tindle_unit_of(${f} unit unitLayer)
      if(unit STREQUAL folder)
        list(APPEND result ${srcDir}/${f})
      endif()
    endforeach()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# A target that runs the include check over src/ whenever a source changes; the libraries
# depend on it, so a build with a bad include stops before it compiles.
function(tindle_layer_check_target name)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp)
  set(stamp ${CMAKE_BINARY_DIR}/layers.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSRC_DIR=${CMAKE_SOURCE_DIR}/src -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    DEPENDS ${all} ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake ${CMAKE_SOURCE_DIR}/cmake/Layers.cmake
    COMMENT "Checking the includes against the layers")
  add_custom_target(${name} DEPENDS ${stamp})
endfunction()
