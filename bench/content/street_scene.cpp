/*
 * Builds a scene document in memory from a length and an object count, with no randomness, so
 * equal arguments give equal scenes. Four fixed pieces come first, then a loop fills the rest with
 * a repeating cycle of four kinds. `box` supplies the solid pieces, and the other kinds are
 * written out in place.
 */
#include "street_scene.h"

namespace bench {
namespace {

// Position is the centre and scale the full size, so a box stands on the ground when y is half of
// sy. `extra` is a list of further components, added after the collider and renderer.
engine::Value box(const std::string& name, float x, float y, float z, float sx, float sy, float sz,
                  engine::Value extra = engine::Value::array()) {
  engine::Value components =
      engine::Value::array({{{"type", "BoxCollider"}},
                            {{"type", "MeshRenderer"}, {"shape", "box"}, {"color", {0.5, 0.5, 0.5, 1}}}});
  for (auto& c : extra) components.push_back(c);
  return {{"name", name}, {"position", {x, y, z}}, {"scale", {sx, sy, sz}}, {"components", components}};
}

}  // namespace

engine::Value streetScene(const std::string& name, float length, int objects) {
  engine::Value list = engine::Value::array();
  const float half = length / 2;
  // Centred at -0.5 with height 1, which puts the walking surface at y = 0.
  list.push_back(box("Ground", 0, -0.5f, 0, length, 1, 20));
  list.push_back(box("BackWall", 0, 2, 10.5f, length, 4, 1));
  list.push_back(box("FrontKerb", 0, 0.1f, -9.5f, length, 0.2f, 1));
  list.push_back({{"name", "Main Camera"},
                  {"tag", "MainCamera"},
                  {"position", {0, 6, -18}},
                  {"components", {{{"type", "Camera"}}}}});
  // The fixed pieces count towards the total: 200 objects leave 196, or 49 of each kind.
  int remaining = objects - int(list.size());
  // A quarter each: obstacles, crates, lights, agents, spread along the street.
  for (int i = 0; i < remaining; ++i) {
    // Even steps that start 5 units in from the left end: for length 1400 and 196 objects, x runs
    // from -695 to about 688.
    float x = -half + 5 + (length - 10) * float(i) / float(remaining);
    // Since 7 and 15 share no factor, 15 objects in a row get 15 different rows from -7 to 7:
    // first -7, 0, 7, -1.
    float z = float((i * 7) % 15) - 7;
    std::string n = std::to_string(i);
    switch (i % 4) {
      case 0:
        list.push_back(box("Obstacle" + n, x, 1, z, 2, 2, 2));
        break;
      case 1:
        list.push_back(box("Crate" + n, x, 0.5f, z, 1, 1, 1, {{{"type", "Rigidbody"}, {"mass", 2}}}));
        break;
      case 2:
        list.push_back({{"name", "Lamp" + n},
                        {"position", {x, 5, z}},
                        {"components", {{{"type", "Light"}, {"lightType", "point"}, {"range", 12}}}}});
        break;
      default:
        list.push_back(
            {{"name", "Walker" + n},
             {"position", {x, 0, z}},
             {"components",
              {{{"type", "NavMeshAgent"}, {"radius", 0.4}, {"height", 1.8}},
               {{"type", "CapsuleCollider"}, {"radius", 0.4}, {"height", 1.8}, {"center", {0, 0.9, 0}}},
               {{"type", "Rigidbody"}, {"isKinematic", true}},
               {{"type", "WalkToPoint"}, {"point", {x + 20, 0, z}}}}}});
    }
  }
  return {{"name", name}, {"objects", list}};
}

}  // namespace bench
