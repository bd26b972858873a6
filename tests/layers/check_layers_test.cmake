# Runs the include check on the real tree, which must pass, and on a fixture tree with three
# includes that break the layers (one up a layer, one up inside a layer, one up by a relative
# path), which must fail naming exactly those three, each with its file, header and layers.
#   cmake -DCHECK=<CheckLayers.cmake> -DSRC_DIR=<src> -DFIXTURE_DIR=<fixture src> -P check_layers_test.cmake
function(run_check dir outCode outText)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC_DIR=${dir} -P ${CHECK}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # CMake wraps long messages; join the lines back for matching.
  string(REGEX REPLACE "\n[ ]*" " " text "${out}${err}")
  set(${outCode} ${code} PARENT_SCOPE)
  set(${outText} "${text}" PARENT_SCOPE)
endfunction()

set(failures "")

run_check(${SRC_DIR} code text)
if(NOT code EQUAL 0)
  list(APPEND failures "the real tree does not pass: ${text}")
endif()

run_check(${FIXTURE_DIR} code text)
if(code EQUAL 0)
  list(APPEND failures "the fixture tree passed")
endif()
set(expected
  "src/data/save.h (layer base) includes online/analytics.h (layer online): layer base may not use layer online"
  "src/store/popup.h (layer game) includes screens/game/level_screen.h (layer game): screens comes after store in layer game"
  "src/tools/solver/solver.h (layer solving) includes ../../store/popup.h (layer game): layer solving may not use layer game"
  "3 include(s) against the layers")
foreach(line ${expected})
  string(FIND "${text}" "${line}" at)
  if(at EQUAL -1)
    list(APPEND failures "the fixture's report lacks \"${line}\"")
  endif()
endforeach()
foreach(allowed "src/board/model/rules.h" "src/app/app.h" "src/online/analytics.h" "src/screens/game/level_screen.h")
  string(FIND "${text}" "${allowed}" at)
  if(NOT at EQUAL -1)
    list(APPEND failures "the fixture's report blames ${allowed}, whose includes are allowed")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " report)
  message(FATAL_ERROR "Layers check:\n  ${report}\nIts output on the fixture was: ${text}")
endif()
message(STATUS "Layers check: the tree passes, the fixture's three bad includes are named")
