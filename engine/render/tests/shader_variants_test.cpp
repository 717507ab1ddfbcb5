// The renderer's programs are written once for desktop GL 3.3 and WebGL2: after either target's
// prelude, every program, each of the mesh program's variants too, compiles and links under the
// reference compiler.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/shaders.h"

namespace engine::render {
namespace {

namespace fs = std::filesystem;

TEST(Shaders, EveryProgramIsGlslEs300Too) {
  // Runs the compiler once just to see whether the shell finds it; a machine without it skips the
  // test instead of failing.
  if (std::system("glslangValidator --version > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "glslangValidator (Debian's glslang-tools) is not installed";
  struct Program {
    std::string name, vertex, fragment;
  };
  std::vector<Program> programs = {
      {"sky", shaders::kSkyVertex, shaders::kSkyFragment},
      {"sky-copy", shaders::kSkyCopyVertex, shaders::kSkyCopyFragment},
      {"stretch", shaders::kStretchVertex, shaders::kStretchFragment},
      {"shadow", shaders::kShadowVertex, shaders::kShadowFragment},
      {"shadow-map", shaders::kShadowMapVertex, shaders::kShadowMapFragment},
      {"colour", shaders::kColourVertex, shaders::kColourFragment},
      {"particle", shaders::kParticleVertex, shaders::kParticleFragment},
      {"ui", shaders::kUiVertex, shaders::kUiFragment},
  };
  // The name is both file name and failure label, so it spells out the variant: 2 lights with
  // spots, texture 1, fog per vertex and a shadow give "mesh-2s-t1-fv-sh".
  for (const shaders::LitVariant& v : shaders::litVariants())
    programs.push_back(
        {"mesh-" + std::to_string(v.lights) + (v.spots ? "s" : "") + "-t" + std::to_string(v.texture) +
             (v.fogPerVertex ? "-fv" : "-fp") + (v.shadow ? "-sh" : ""),
         shaders::litSource(shaders::kLitVertex, v), shaders::litSource(shaders::kLitFragment, v)});
  const fs::path dir = fs::temp_directory_path() / ("shamble-shaders-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // GLSL wants #version before anything else, so the prelude goes in front of the source. ES
  // fragment shaders have no default float precision, so the web prelude sets one.
  const std::pair<const char*, const char*> targets[] = {
      {"desktop", "#version 330 core\n"},
      {"web", "#version 300 es\nprecision highp float;\nprecision highp int;\n"}};
  for (const auto& [target, prelude] : targets)
    for (const Program& p : programs) {
      // The validator tells the stage from the extension, .vert or .frag. The second target
      // overwrites the first one's files, as each pair is checked before the next is written.
      const fs::path vertex = dir / (p.name + ".vert"), fragment = dir / (p.name + ".frag"),
                     log = dir / "log";
      std::ofstream(vertex) << prelude << p.vertex;
      std::ofstream(fragment) << prelude << p.fragment;
      // With -l the two stages are also linked, which catches a fragment input that the vertex
      // stage does not supply.
      const std::string command = "glslangValidator -l '" + vertex.string() + "' '" + fragment.string() +
                                  "' > '" + log.string() + "' 2>&1";
      // The log is read now because the next command overwrites it. ADD_FAILURE does not stop the
      // loop, so one run reports every broken program.
      if (std::system(command.c_str()) != 0) {
        std::stringstream text;
        text << std::ifstream(log).rdbuf();
        ADD_FAILURE() << p.name << " (" << target << "):\n" << text.str();
      }
    }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine::render
