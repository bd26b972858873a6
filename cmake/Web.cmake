# The game as WebAssembly (emcmake cmake, driven by scripts/web). The C libraries come from
# TINDLE_WEB_PREFIX, where scripts/web builds them from Debian's sources; the desktop's
# pkg-config packages, libcurl, the HTTP server, the tests and the designer tools are not
# part of this build. The page is written to page/: index.html, index.js, index.wasm,
# index.worker.js and index.data (the fonts).
set(TINDLE_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the web builds of the C libraries")
if(NOT EXISTS "${TINDLE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "TINDLE_WEB_PREFIX (${TINDLE_WEB_PREFIX}) holds no libSDL2.a: build with scripts/web")
endif()

# The game runs its sound synthesis, the native helper and each web request on threads of
# their own, as on the desktop: the page is built with threads (shared memory, which the
# server allows with the COOP/COEP headers web/serve.py sends).
# The routines hand control from one coroutine to the next by tail calls (a WebAssembly
# feature every current browser has).
set(TINDLE_WEB_FLAGS -pthread -fexceptions -mtail-call)

file(GLOB_RECURSE TINDLE_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(TINDLE_ASSETS_CPP ${CMAKE_BINARY_DIR}/generated/embedded_assets.cpp)
add_custom_command(
  OUTPUT ${TINDLE_ASSETS_CPP}
  COMMAND ${CMAKE_COMMAND} -DASSET_DIR=${CMAKE_SOURCE_DIR}/assets -DOUT=${TINDLE_ASSETS_CPP}
          -P ${CMAKE_SOURCE_DIR}/cmake/EmbedAssets.cmake
  DEPENDS ${TINDLE_ASSET_FILES} ${CMAKE_SOURCE_DIR}/cmake/EmbedAssets.cmake
  COMMENT "Embedding assets")

# Everything the desktop program holds, but the designer tools' commands (which want the
# HTTP server and are no part of the game).
file(GLOB_RECURSE TINDLE_WEB_SOURCES CONFIGURE_DEPENDS
     src/engine/*.cpp src/framework/*.cpp src/board/*.cpp src/layout/*.cpp src/hub/*.cpp src/tools/*.cpp
     src/screens/*.cpp src/data/*.cpp src/store/*.cpp src/online/*.cpp src/platform/desktop/*.cpp
     src/platform/sdl/*.cpp src/platform/web/*.cpp src/app/*.cpp)
list(FILTER TINDLE_WEB_SOURCES EXCLUDE REGEX ".*/src/tools/[a-z_]*_command\\.cpp$")
list(FILTER TINDLE_WEB_SOURCES EXCLUDE REGEX ".*/src/tools/(tools_main|tool_commands)\\.cpp$")

add_executable(tindle_web ${TINDLE_WEB_SOURCES} ${TINDLE_ASSETS_CPP})
target_include_directories(tindle_web PRIVATE src)
target_include_directories(tindle_web SYSTEM PRIVATE ${TINDLE_WEB_PREFIX}/include ${TINDLE_WEB_PREFIX}/include/SDL2)
# The standard library here knows coroutines only under std::experimental
# (engine/coroutine_compat.h), which clang calls deprecated.
target_compile_options(tindle_web PRIVATE ${TINDLE_WARNINGS} ${TINDLE_WEB_FLAGS} -Wno-deprecated-experimental-coroutine -Wno-overloaded-virtual -Wno-dollar-in-identifier-extension
  "SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web/charconv_compat.h")
target_compile_definitions(tindle_web PRIVATE TINDLE_VERSION="${PROJECT_VERSION}")
target_link_libraries(tindle_web PRIVATE
  ${TINDLE_WEB_PREFIX}/lib/libSDL2_ttf.a ${TINDLE_WEB_PREFIX}/lib/libSDL2_mixer.a
  ${TINDLE_WEB_PREFIX}/lib/libSDL2_image.a ${TINDLE_WEB_PREFIX}/lib/libSDL2.a
  ${TINDLE_WEB_PREFIX}/lib/libfreetype.a ${TINDLE_WEB_PREFIX}/lib/libzip.a ${TINDLE_WEB_PREFIX}/lib/libz.a)

set(TINDLE_WEB_PAGE ${CMAKE_BINARY_DIR}/page)
# SDL's audio in the page calls two helpers of emscripten's JavaScript library by name
# (web/library_funcs.json: a file, since their names begin with a dollar sign).
set(TINDLE_WEB_FONTS /usr/share/fonts/truetype/dejavu)
target_link_options(tindle_web PRIVATE ${TINDLE_WEB_FLAGS}
  -sPTHREAD_POOL_SIZE=3 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
  -sFETCH=1 -lidbfs.js -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web,worker -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=[FS,ccall] -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json -sEXPORTED_FUNCTIONS=[_main,_tindle_web_dump,_tindle_web_locate,_tindle_web_visibility]
  "SHELL:--preload-file ${TINDLE_WEB_FONTS}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "SHELL:--preload-file ${TINDLE_WEB_FONTS}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/index.html"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js")
set_target_properties(tindle_web PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY ${TINDLE_WEB_PAGE}
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/index.html;${CMAKE_SOURCE_DIR}/web/pre.js")
