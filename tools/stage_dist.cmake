# Lays out the tools folder a user unpacks (build/dist): the programs, the
# compiler link, the runtime objects and libraries, the games and the assets.
# Called by the `dist` target with the paths of what was built.
foreach(var DIST SRC BUILDER RECOMPILER UI_LIB RUNTIME_OBJS SPEC_OBJS GCC ASSETS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "stage_dist: ${var} not given")
  endif()
endforeach()

file(MAKE_DIRECTORY ${DIST}/toolchain/bin ${DIST}/runtime/spec ${DIST}/runtime/lib ${DIST}/assets ${DIST}/games)
file(COPY ${BUILDER} ${RECOMPILER} DESTINATION ${DIST})
file(CREATE_LINK ${GCC} ${DIST}/toolchain/bin/gcc SYMBOLIC)

# Runtime objects keep their module names; the launcher entry holding main()
# is the game's entry object.
string(REPLACE "|" ";" objs "${RUNTIME_OBJS}")
file(GLOB old_objs ${DIST}/runtime/*.o)
if(old_objs)
  file(REMOVE ${old_objs})
endif()
foreach(obj ${objs})
  get_filename_component(name ${obj} NAME)
  string(REGEX REPLACE "\\.c\\.o$" ".o" name ${name})
  if(name STREQUAL "runtime_main_ui.o")
    set(name "main-ui.o")
  endif()
  configure_file(${obj} ${DIST}/runtime/${name} COPYONLY)
endforeach()

# Each game's own description object (its catalogue title and dump digest).
string(REPLACE "|" ";" spec_objs "${SPEC_OBJS}")
foreach(pair ${spec_objs})
  string(REGEX MATCH "^([^=]+)=(.+)$" matched "${pair}")
  if(NOT matched)
    message(FATAL_ERROR "stage_dist: bad description object entry '${pair}'")
  endif()
  set(id ${CMAKE_MATCH_1})
  configure_file(${CMAKE_MATCH_2} ${DIST}/runtime/spec/${id}.o COPYONLY)
  configure_file(${SRC}/builder/games/${id}/game.toml ${DIST}/games/${id}/game.toml COPYONLY)
endforeach()

file(COPY ${UI_LIB} DESTINATION ${DIST}/runtime/lib)
configure_file(${SRC}/builder/vorbel-video.ini ${DIST}/vorbel-video.ini COPYONLY)
# The launcher's fonts and pictures (made in build/assets by the
# launcher_assets target); a copy is made only of what changed.
file(COPY ${ASSETS}/ DESTINATION ${DIST}/assets)
