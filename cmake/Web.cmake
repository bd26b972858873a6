# The game as WebAssembly (emcmake cmake, driven by scripts/web). The C libraries come from
# TINDLE_WEB_PREFIX, where scripts/web builds them from Debian's sources; the desktop's
# pkg-config packages, libcurl, the HTTP server, the tests and the designer tools are not
# part of this build. The page is written to page/: index.html, index.js, index.wasm,
# index.worker.js, index.data (the fonts), the app manifest and the service worker, each
# beside its brotli (.br) and gzip (.gz) copy for the servers to send.
set(TINDLE_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the web builds of the C libraries")
if(NOT EXISTS "${TINDLE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "TINDLE_WEB_PREFIX (${TINDLE_WEB_PREFIX}) holds no libSDL2.a: build with scripts/web")
endif()

# The game runs its sound synthesis, the native helper and each web request on threads of
# their own, as on the desktop: the page is built with threads (shared memory, which the
# server allows with the COOP/COEP headers web/serve.py sends).
# The routines hand control from one coroutine to the next by tail calls, a WebAssembly
# feature of every browser the page supports (README: Chrome and Edge 112, Firefox 121,
# Safari 18.2).
set(TINDLE_WEB_FLAGS -pthread -fexceptions -mtail-call)
# How the wasm is optimised (measured in the page: README, the browser section).
set(TINDLE_WEB_OPT "-Os;-flto" CACHE STRING "The web build's optimisation flags (-O3, -Os, -Oz; -flto)")
string(REPLACE "-O3" "" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
string(REPLACE "-O3" "" CMAKE_C_FLAGS_RELEASE "${CMAKE_C_FLAGS_RELEASE}")
list(APPEND TINDLE_WEB_FLAGS ${TINDLE_WEB_OPT})

file(GLOB_RECURSE TINDLE_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(TINDLE_ASSETS_CPP ${CMAKE_BINARY_DIR}/generated/embedded_assets.cpp)
add_custom_command(
  OUTPUT ${TINDLE_ASSETS_CPP}
  COMMAND ${CMAKE_COMMAND} -DASSET_DIR=${CMAKE_SOURCE_DIR}/assets -DOUT=${TINDLE_ASSETS_CPP}
          -P ${CMAKE_SOURCE_DIR}/cmake/EmbedAssets.cmake
  DEPENDS ${TINDLE_ASSET_FILES} ${CMAKE_SOURCE_DIR}/cmake/EmbedAssets.cmake
  COMMENT "Embedding assets")

# Everything the desktop program holds, layer by layer (cmake/Layers.cmake), and the page's
# backend; the designer tools' commands (which want the HTTP server and are no part of the
# game) are left out.
include(${CMAKE_SOURCE_DIR}/cmake/Layers.cmake)
tindle_layer_check_target(tindle_layers)
set(TINDLE_WEB_SOURCES "")
foreach(layer ${TINDLE_LAYERS})
  if(NOT layer STREQUAL "tools")
    tindle_layer_sources(${layer} ${CMAKE_SOURCE_DIR}/src sources)
    list(APPEND TINDLE_WEB_SOURCES ${sources})
  endif()
endforeach()

# The game's objects, compiled once: linked whole into the page, and as an archive (only
# what is used) into the icon tool below.
set(TINDLE_WEB_GAME_SOURCES ${TINDLE_WEB_SOURCES})
list(FILTER TINDLE_WEB_GAME_SOURCES EXCLUDE REGEX ".*/src/app/main\\.cpp$")
add_library(tindle_web_game OBJECT ${TINDLE_WEB_GAME_SOURCES} ${TINDLE_ASSETS_CPP})
add_dependencies(tindle_web_game tindle_layers)
add_executable(tindle_web src/app/main.cpp $<TARGET_OBJECTS:tindle_web_game>)
add_library(tindle_web_game_archive STATIC $<TARGET_OBJECTS:tindle_web_game>)
set(TINDLE_WEB_LIBS
  ${TINDLE_WEB_PREFIX}/lib/libSDL2_ttf.a ${TINDLE_WEB_PREFIX}/lib/libSDL2_mixer.a
  ${TINDLE_WEB_PREFIX}/lib/libSDL2_image.a ${TINDLE_WEB_PREFIX}/lib/libSDL2.a
  ${TINDLE_WEB_PREFIX}/lib/libfreetype.a ${TINDLE_WEB_PREFIX}/lib/libzip.a ${TINDLE_WEB_PREFIX}/lib/libz.a)
foreach(target tindle_web_game tindle_web)
  target_include_directories(${target} PRIVATE src)
  target_include_directories(${target} SYSTEM PRIVATE ${TINDLE_WEB_PREFIX}/include ${TINDLE_WEB_PREFIX}/include/SDL2)
  # The standard library here knows coroutines only under std::experimental
  # (engine/coroutine_compat.h), which clang calls deprecated.
  target_compile_options(${target} PRIVATE ${TINDLE_WARNINGS} ${TINDLE_WEB_FLAGS} -Wno-deprecated-experimental-coroutine
    -Wno-overloaded-virtual -Wno-dollar-in-identifier-extension
    "SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web/charconv_compat.h")
  target_compile_definitions(${target} PRIVATE TINDLE_VERSION="${PROJECT_VERSION}")
endforeach()
target_link_libraries(tindle_web PRIVATE ${TINDLE_WEB_LIBS})

set(TINDLE_WEB_PAGE ${CMAKE_BINARY_DIR}/page)
# SDL's audio in the page calls two helpers of emscripten's JavaScript library by name
# (web/library_funcs.json: a file, since their names begin with a dollar sign).
set(TINDLE_WEB_FONTS /usr/share/fonts/truetype/dejavu)

# The fonts cut to what the game draws (tools/fonts/subset_fonts.py reads the text table and
# the sources): the full files would be most of the page's download. It needs fontTools,
# which a python other than the system's may lack.
set(TINDLE_FONT_PYTHON "" CACHE FILEPATH "A python3 with fontTools (python3-fonttools)")
if(NOT TINDLE_FONT_PYTHON)
  foreach(candidate python3 /usr/bin/python3)
    execute_process(COMMAND ${candidate} -c "import fontTools" RESULT_VARIABLE noFontTools OUTPUT_QUIET ERROR_QUIET)
    if(noFontTools EQUAL 0)
      set(TINDLE_FONT_PYTHON ${candidate} CACHE FILEPATH "A python3 with fontTools (python3-fonttools)" FORCE)
      break()
    endif()
  endforeach()
endif()
if(NOT TINDLE_FONT_PYTHON)
  message(FATAL_ERROR "No python3 with fontTools for cutting the page's fonts (apt-get install python3-fonttools)")
endif()
set(TINDLE_WEB_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
set(TINDLE_WEB_FONT_FILES ${TINDLE_WEB_FONT_DIR}/DejaVuSans.ttf ${TINDLE_WEB_FONT_DIR}/DejaVuSans-Bold.ttf)
add_custom_command(
  OUTPUT ${TINDLE_WEB_FONT_FILES}
  COMMAND ${TINDLE_FONT_PYTHON} ${CMAKE_SOURCE_DIR}/tools/fonts/subset_fonts.py --root ${CMAKE_SOURCE_DIR}
          --out ${TINDLE_WEB_FONT_DIR} ${TINDLE_WEB_FONTS}/DejaVuSans.ttf ${TINDLE_WEB_FONTS}/DejaVuSans-Bold.ttf
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/fonts/subset_fonts.py ${TINDLE_ASSET_FILES} ${TINDLE_WEB_SOURCES}
  COMMENT "Cutting the fonts to the game's characters")
add_custom_target(tindle_web_fonts DEPENDS ${TINDLE_WEB_FONT_FILES})
add_dependencies(tindle_web tindle_web_fonts)
target_link_options(tindle_web PRIVATE ${TINDLE_WEB_FLAGS}
  -sPTHREAD_POOL_SIZE=3 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
  -sFETCH=1 -lidbfs.js -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web,worker -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=[FS,ccall] -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json -sEXPORTED_FUNCTIONS=[_main,_tindle_web_dump,_tindle_web_locate,_tindle_web_visibility]
  "SHELL:--preload-file ${TINDLE_WEB_FONT_DIR}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "SHELL:--preload-file ${TINDLE_WEB_FONT_DIR}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/index.html"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js")
set_target_properties(tindle_web PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY ${TINDLE_WEB_PAGE}
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/index.html;${CMAKE_SOURCE_DIR}/web/pre.js;${TINDLE_WEB_FONT_FILES}")

# Beside the linked page: the app manifest, the service worker and the icon; then every
# file's compressed copies, made once here so that no server compresses on each request.
add_custom_command(TARGET tindle_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_SOURCE_DIR}/web/sw.js
          ${TINDLE_WEB_PAGE}/
  COMMAND sh ${CMAKE_SOURCE_DIR}/web/compress_page.sh ${TINDLE_WEB_PAGE}
  COMMENT "Compressing the page"
  VERBATIM)

# The page's icons (the tab's, 64 px, and the installed game's, 192 px, the size an installed
# page's icon is drawn from, 18 KB against 25 KB at 256 px) are the desktop's icon, drawn by the game's
# own art code: tools/icons/make_icons.cpp built for node and run here.
add_executable(tindle_web_icons tools/icons/make_icons.cpp)
target_include_directories(tindle_web_icons PRIVATE src)
target_include_directories(tindle_web_icons SYSTEM PRIVATE ${TINDLE_WEB_PREFIX}/include ${TINDLE_WEB_PREFIX}/include/SDL2)
target_compile_options(tindle_web_icons PRIVATE ${TINDLE_WEB_FLAGS} -Wno-deprecated-experimental-coroutine
  "SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web/charconv_compat.h")
target_link_libraries(tindle_web_icons PRIVATE tindle_web_game_archive ${TINDLE_WEB_LIBS})
target_link_options(tindle_web_icons PRIVATE -pthread -fexceptions -mtail-call -O1 -sENVIRONMENT=node,worker
  -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sFETCH=1
  -sWASM_ASYNC_COMPILATION=0)  # node's own fetch cannot read a file path
set_target_properties(tindle_web_icons PROPERTIES SUFFIX ".js")
find_program(TINDLE_NODE node REQUIRED)
set(TINDLE_WEB_ICONS ${TINDLE_WEB_PAGE}/icon-64.png ${TINDLE_WEB_PAGE}/icon-192.png)
add_custom_command(
  OUTPUT ${TINDLE_WEB_ICONS}
  COMMAND ${TINDLE_NODE} $<TARGET_FILE:tindle_web_icons> ${CMAKE_BINARY_DIR}/icons
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TINDLE_WEB_PAGE}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/icons/hicolor/192x192/apps/tindle-sort.png ${TINDLE_WEB_PAGE}/icon-192.png
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/icons/hicolor/64x64/apps/tindle-sort.png ${TINDLE_WEB_PAGE}/icon-64.png
  DEPENDS tindle_web_icons
  COMMENT "Drawing the page's icons")
add_custom_target(tindle_web_page_icons DEPENDS ${TINDLE_WEB_ICONS})
add_dependencies(tindle_web tindle_web_page_icons)

