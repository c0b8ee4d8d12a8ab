# The browser build's libraries: compiled to WebAssembly by scripts/build-web into QV_WEB_PREFIX,
# under the same target names the desktop build finds through Debian's packages, so no module
# knows which build it is in.
if(NOT QV_WEB_PREFIX)
  message(FATAL_ERROR "QV_WEB_PREFIX is not set: build for the web through scripts/build-web")
endif()

function(qv_web_library target)
  cmake_parse_arguments(ARG "" "INCLUDE" "LIBS;LINK" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(lib ${ARG_LIBS})
    list(APPEND files "${QV_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${QV_WEB_PREFIX}/include/${ARG_INCLUDE}"
    INTERFACE_LINK_LIBRARIES "${files}"
    INTERFACE_LINK_OPTIONS "${ARG_LINK}")
endfunction()

qv_web_library(nlohmann_json::nlohmann_json)
qv_web_library(glm::glm)
qv_web_library(CLI11::CLI11)
qv_web_library(PkgConfig::STB INCLUDE stb LIBS stb)
qv_web_library(SQLite::SQLite3 LIBS sqlite3)
qv_web_library(PkgConfig::BULLET INCLUDE bullet LIBS BulletDynamics BulletCollision LinearMath)
qv_web_library(SDL2::SDL2 INCLUDE SDL2 LIBS SDL2)
# No X server in a browser: the window watch there is a file of its own that needs nothing.
qv_web_library(PkgConfig::X11)
qv_web_library(PkgConfig::SDL2_MIXER INCLUDE SDL2 LIBS SDL2_mixer)
# WebGL 2 is OpenGL ES 3.0; its headers are the compiler's own.
qv_web_library(PkgConfig::GLESV2 LINK -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1)
foreach(lib Recast Detour DetourCrowd)
  qv_web_library(RecastNavigation::${lib} INCLUDE recastnavigation LIBS ${lib})
endforeach()

# Exceptions carry content errors to their messages, as on the desktop; fused multiply-adds are
# off so the two builds round alike.
# The C++ library has coroutines only under std::experimental (platform/core/coroutine.h), which
# this compiler accepts with a warning on every coroutine.
add_compile_options(-fexceptions -ffp-contract=off -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
