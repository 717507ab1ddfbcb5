#include "engine/content/walk_to_point.h"

#include "engine/content/register.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_mesh_agent.h"

namespace engine {

void WalkToPoint::reflect(TypeBuilder<WalkToPoint>& t) {
  t.field("point", &WalkToPoint::point).field("sent", &WalkToPoint::sent_, Access::Private);
  t.validate([](const WalkToPoint& w, const Problems& report) {
    if (!w.object().getComponent<NavMeshAgent>()) report("", "needs a NavMeshAgent on its object");
  });
}

void WalkToPoint::update() {
  // Tried each frame until the agent has joined the scene's crowd (the mesh is ready after the
  // scene's creation calls).
  if (sent_) return;
  if (auto* agent = getComponent<NavMeshAgent>()) sent_ = agent->setDestination(point);
}

namespace content {
void registerContentTypes() {
  registerType<WalkToPoint>();
}
}  // namespace content

}  // namespace engine
