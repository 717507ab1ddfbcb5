# Every dependency is a Debian package installed by scripts/setup.
if(EMSCRIPTEN)
  # The web build: the same libraries, compiled for WebAssembly by scripts/web-deps.
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(PNG REQUIRED)
find_package(TinyGLTF REQUIRED)
if(SHAMBLE_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Debian's Bullet config package is broken; CMake's own find module works.
find_package(Bullet REQUIRED)
add_library(bullet INTERFACE)
target_include_directories(bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(bullet INTERFACE ${BULLET_LIBRARIES})

# Recast/Detour ship no CMake config: small imported targets of our own.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
  add_library(recast::${lib} UNKNOWN IMPORTED)
  set_target_properties(recast::${lib} PROPERTIES
    IMPORTED_LOCATION "${${lib}_LIBRARY}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}"
    INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
endforeach()

find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
# OpenAL Soft mixes the sound (positions, fall-off, limiter); CMake's own find module finds it.
find_package(OpenAL REQUIRED)
# libvorbisfile decodes the clips (Ogg Vorbis); Debian ships pkg-config files for it and libogg only.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile vorbis)
pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
add_library(Vorbis::vorbisfile INTERFACE IMPORTED)
target_link_libraries(Vorbis::vorbisfile INTERFACE PkgConfig::VORBISFILE)
add_library(Ogg::ogg INTERFACE IMPORTED)
target_link_libraries(Ogg::ogg INTERFACE PkgConfig::OGG)
# The tests make their own small clips with the encoder.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)
add_library(Vorbis::vorbisenc INTERFACE IMPORTED)
target_link_libraries(Vorbis::vorbisenc INTERFACE PkgConfig::VORBISENC)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED)
