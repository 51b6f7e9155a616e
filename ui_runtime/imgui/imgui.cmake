# Dear ImGui, compiled into the UI runtime from Debian's `imgui` source package.
# tools/setup.d/imgui.sh fetches the sources into <build>/_deps/imgui-src (or
# into $VORBEL_IMGUI_DIR); `make` runs it before configuring.
# Gives: VORBEL_IMGUI_SOURCES (core and the SDL2 and OpenGL3 backends, added to
# the library's objects) and the interface target vorbel_imgui (include paths,
# the configuration header, SDL2) that everything using Dear ImGui links.
set(_imgui_default "${PROJECT_BINARY_DIR}/_deps/imgui-src")
if(DEFINED ENV{VORBEL_IMGUI_DIR})
  set(_imgui_default "$ENV{VORBEL_IMGUI_DIR}")
elseif(NOT EXISTS "${_imgui_default}/imgui.h"
       AND EXISTS "${PROJECT_SOURCE_DIR}/build/_deps/imgui-src/imgui.h")
  set(_imgui_default "${PROJECT_SOURCE_DIR}/build/_deps/imgui-src")
endif()
set(VORBEL_IMGUI_DIR "${_imgui_default}" CACHE PATH
  "Dear ImGui source tree (fetched by tools/setup.d/imgui.sh)")

set(VORBEL_IMGUI_SOURCES
  ${VORBEL_IMGUI_DIR}/imgui.cpp
  ${VORBEL_IMGUI_DIR}/imgui_draw.cpp
  ${VORBEL_IMGUI_DIR}/imgui_tables.cpp
  ${VORBEL_IMGUI_DIR}/imgui_widgets.cpp
  ${VORBEL_IMGUI_DIR}/backends/imgui_impl_sdl2.cpp
  ${VORBEL_IMGUI_DIR}/backends/imgui_impl_opengl3.cpp)
foreach(f ${VORBEL_IMGUI_DIR}/imgui.h ${VORBEL_IMGUI_SOURCES})
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "Dear ImGui sources not found: ${f} is missing.\n"
      "Fetch them with `bash tools/setup.d/imgui.sh ${PROJECT_BINARY_DIR}` (or `make`), "
      "or point -DVORBEL_IMGUI_DIR at an unpacked imgui source tree.")
  endif()
endforeach()

# The compatibility header covers what 1.91 added on top of 1.90.1.
file(STRINGS "${VORBEL_IMGUI_DIR}/imgui.h" _imgui_num REGEX "^#define IMGUI_VERSION_NUM[ \t]+[0-9]+")
string(REGEX REPLACE "^#define IMGUI_VERSION_NUM[ \t]+([0-9]+).*" "\\1" _imgui_num "${_imgui_num}")
if(NOT _imgui_num OR _imgui_num LESS 19010)
  message(FATAL_ERROR "Dear ImGui in ${VORBEL_IMGUI_DIR} is too old (IMGUI_VERSION_NUM '${_imgui_num}', need 1.90.1 or later)")
endif()
message(STATUS "Dear ImGui ${_imgui_num} from ${VORBEL_IMGUI_DIR}")

# Third-party code: built as it comes, without the project's warning set.
set_source_files_properties(${VORBEL_IMGUI_SOURCES} PROPERTIES COMPILE_OPTIONS "-w")

# rui_imconfig.h: 32-bit characters and exported ImGui functions, the same
# for the library and for a game compiling against it.
add_library(vorbel_imgui INTERFACE)
target_include_directories(vorbel_imgui INTERFACE
  ${VORBEL_IMGUI_DIR} ${VORBEL_IMGUI_DIR}/backends ${CMAKE_CURRENT_SOURCE_DIR}/include)
target_compile_definitions(vorbel_imgui INTERFACE "IMGUI_USER_CONFIG=<rui_imconfig.h>")
target_link_libraries(vorbel_imgui INTERFACE PkgConfig::SDL2 ${CMAKE_DL_LIBS})
