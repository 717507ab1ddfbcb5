# The libraries of the web build: compiled for WebAssembly from Debian's source packages by scripts/web-deps
# into build/web-deps/prefix (header-only ones copied there from their -dev packages). Emscripten's own
# OpenAL (Web Audio) and WebGL2 need no library of ours. The targets carry the names the desktop build's
# packages give them, so that the modules link the same way on both.
set(SHAMBLE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "The WebAssembly libraries (scripts/web-deps)")
if(NOT EXISTS "${SHAMBLE_WEB_DEPS}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "No WebAssembly libraries in ${SHAMBLE_WEB_DEPS}: run scripts/web-deps (or scripts/setup web) first")
endif()
set(web_include "${SHAMBLE_WEB_DEPS}/include")

# One imported static library (or an interface of several) of the prefix.
function(shamble_web_library target)
  set(libraries)
  foreach(name ${ARGN})
    set(file "${SHAMBLE_WEB_DEPS}/lib/lib${name}.a")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "${file} is missing: run scripts/web-deps")
    endif()
    list(APPEND libraries "${file}")
  endforeach()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libraries}")
  target_include_directories(${target} SYSTEM INTERFACE "${web_include}")
endfunction()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${web_include}")
shamble_web_library(TinyGLTF::TinyGLTF tinygltf)
shamble_web_library(PNG::PNG png16 z)
# The order links: dynamics before collision before the maths.
shamble_web_library(bullet BulletDynamics BulletCollision LinearMath)
target_include_directories(bullet SYSTEM INTERFACE "${web_include}/bullet")
foreach(lib Recast Detour DetourCrowd)
  shamble_web_library(recast::${lib} ${lib})
  target_include_directories(recast::${lib} SYSTEM INTERFACE "${web_include}/recastnavigation")
endforeach()
shamble_web_library(SDL2::SDL2 SDL2)
shamble_web_library(SDL2_ttf::SDL2_ttf SDL2_ttf freetype z)
shamble_web_library(Ogg::ogg ogg)
shamble_web_library(Vorbis::vorbisfile vorbisfile vorbis ogg)
# Emscripten's own: OpenAL over Web Audio, OpenGL ES 3 over WebGL2.
add_library(OpenAL::OpenAL INTERFACE IMPORTED GLOBAL)
target_link_libraries(OpenAL::OpenAL INTERFACE -lopenal)
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)
target_link_options(OpenGL::GL INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# What Debian's emscripten lacks of C++20's library, given under the standard's names.
include_directories(SYSTEM "${CMAKE_CURRENT_LIST_DIR}/web-include")
# C++ exceptions are caught in the web build as on the desktop (bad data is reported, not fatal).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its clang finds the coroutine support there and says that it will move (it has, in later releases).
add_compile_options(-Wno-deprecated-experimental-coroutine)
