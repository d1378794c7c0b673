# Builds the front end into the build folder and embeds its output into pelorin_lib.
# PELORIN_UI_DIST names an already built output folder instead (no npm run then).
find_program(NODE_EXECUTABLE node REQUIRED)
set(PELORIN_UI_DIST "" CACHE PATH "A built front end to embed instead of building ui/")

set(EMBED_SCRIPT ${CMAKE_SOURCE_DIR}/tools/embed-assets.mjs)
set(EMBED_ICON ${CMAKE_SOURCE_DIR}/icons/32x32.png)
set(EMBED_OUTPUT ${CMAKE_BINARY_DIR}/generated/embedded_assets.cpp)

if(PELORIN_UI_DIST)
  file(GLOB_RECURSE UI_DIST_FILES CONFIGURE_DEPENDS ${PELORIN_UI_DIST}/*)
  set(UI_DIST ${PELORIN_UI_DIST})
  set(UI_DIST_DEPENDS ${UI_DIST_FILES})
else()
  find_program(NPM_EXECUTABLE npm REQUIRED)
  set(UI_DIST ${CMAKE_BINARY_DIR}/ui-dist)
  file(GLOB_RECURSE UI_SOURCES CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/ui/api/* ${CMAKE_SOURCE_DIR}/ui/app/* ${CMAKE_SOURCE_DIR}/ui/components/*
       ${CMAKE_SOURCE_DIR}/ui/data/* ${CMAKE_SOURCE_DIR}/ui/hooks/* ${CMAKE_SOURCE_DIR}/ui/lib/* ${CMAKE_SOURCE_DIR}/ui/pages/*
       ${CMAKE_SOURCE_DIR}/ui/styles/*
       ${CMAKE_SOURCE_DIR}/ui/public/*)
  list(APPEND UI_SOURCES ${CMAKE_SOURCE_DIR}/ui/index.html ${CMAKE_SOURCE_DIR}/ui/package.json
       ${CMAKE_SOURCE_DIR}/ui/package-lock.json ${CMAKE_SOURCE_DIR}/ui/vite.config.ts ${CMAKE_SOURCE_DIR}/ui/tsconfig.json)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/ui-dist.stamp
    COMMAND ${NPM_EXECUTABLE} run --silent build -- --outDir ${UI_DIST} --emptyOutDir
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/ui-dist.stamp
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/ui
    DEPENDS ${UI_SOURCES}
    COMMENT "Building the front end"
    VERBATIM)
  set(UI_DIST_DEPENDS ${CMAKE_BINARY_DIR}/ui-dist.stamp)
endif()

add_custom_command(
  OUTPUT ${EMBED_OUTPUT}
  COMMAND ${NODE_EXECUTABLE} ${EMBED_SCRIPT} ${UI_DIST} ${EMBED_ICON} ${EMBED_OUTPUT}
  DEPENDS ${EMBED_SCRIPT} ${EMBED_ICON} ${UI_DIST_DEPENDS}
  COMMENT "Embedding the front end"
  VERBATIM)
target_sources(pelorin_lib PRIVATE ${EMBED_OUTPUT})
