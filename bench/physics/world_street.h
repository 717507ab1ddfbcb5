#pragma once
// The benchmark street again, made of scene objects and components in a running world: 100 enemies of
// three kinematic parts each (a root and two children), 200 loose crates and capsules, 42 props.
#include <memory>
#include <vector>

#include "engine/core/app.h"

namespace bench {

struct WorldStreet {
  engine::App app{engine::AppConfig{}};
  std::vector<engine::SceneObject*> enemies;  // their roots
};

std::unique_ptr<WorldStreet> buildWorldStreet();
/// Walks every enemy a little along x by its transform, as navigation does each frame.
void walkWorldEnemies(WorldStreet& street, int stepIndex);

}  // namespace bench
