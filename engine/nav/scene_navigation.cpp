/*
 * Turns a world's colliders and agents into the input of a mesh bake, and tells whether a stored
 * mesh still matches that input. sceneNavInput drives it: forEachStaticSolid picks the colliders,
 * addCollider turns them into world-space shapes, and the agents' sizes go into the settings
 * before the two are hashed. checkStoredMesh compares hashes alone, so it needs one computed from
 * the world as it is now.
 */
#include "engine/nav/scene_navigation.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_file.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

Vec3 absolute(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Looks from the object up to the root, so a wall hanging under a moving body counts as moving
// too; a disabled body does not count.
bool movesWithABody(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent()) {
    const Rigidbody* rb = p->getComponent<Rigidbody>();
    if (rb && rb->isActiveAndEnabled()) return true;
  }
  return false;
}

bool isExcluded(const SceneObject& o, const std::set<const SceneObject*>& excluded) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (excluded.count(p)) return true;
  return false;
}

// The collider as the physics places it: centre and sizes scaled by the object's world scale,
// turned with the object.
void addCollider(NavGeometry& g, const Collider& c) {
  const Transform& t = c.transform();
  Vec3 s = t.lossyScale(), a = absolute(s);
  Quat r = t.rotation();
  if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    // The centre is in the object's own axes, so it is scaled first and turned after. A mirrored
    // scale makes a size negative: size 4 at scale -1 gives -4, and absolute brings back the half
    // extent 2.
    g.addBox(t.position() + r * scale(box->center, s), absolute(scale(box->size, s)) * 0.5f, r);
  } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    // Turned with the object so that its box has the object's axes, as a sphere's would.
    float radius = std::fabs(sphere->radius) * std::max({a.x, a.y, a.z});
    g.addBox(t.position() + r * scale(sphere->center, s), {radius, radius, radius}, r);
  } else if (const auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
    // A direction outside 0..2 counts as 1, the y axis. With axis 1 and scale {2, 3, 1}, along is
    // 3 and across is max(2, 1) = 2, so radius 0.5 and height 2 become 1 and 6.
    int axis = cap->direction >= 0 && cap->direction <= 2 ? cap->direction : 1;
    float along = axis == 0 ? a.x : (axis == 1 ? a.y : a.z);
    float across = axis == 0 ? std::max(a.y, a.z) : (axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y));
    g.addCapsule(t.position() + r * scale(cap->center, s), std::fabs(cap->radius) * across,
                 std::fabs(cap->height) * along, axis, r);
  }
}

}  // namespace

void forEachStaticSolid(const World& world, const std::vector<Ref<SceneObject>>& excluded,
                        const std::function<void(const Collider&)>& visit) {
  std::set<const SceneObject*> out;
  for (const auto& ref : excluded)
    if (SceneObject* o = ref.get()) out.insert(o);
  world.forEachObject([&](SceneObject& o) {
    if (!o.activeInHierarchy() || o.isBeingDestroyed() || isExcluded(o, out)) return;
    bool checkedBody = false, moves = false;
    for (const auto& comp : o.components()) {
      const auto* c = dynamic_cast<const Collider*>(comp.get());
      if (!c || !c->enabled() || c->isTrigger || c->isBeingDestroyed()) continue;
      if (!checkedBody) {
        moves = movesWithABody(o);
        checkedBody = true;
      }
      if (!moves) visit(*c);
    }
  });
}

SceneNavInput sceneNavInput(const World& world, const std::vector<Ref<SceneObject>>& excluded) {
  SceneNavInput in;
  forEachStaticSolid(world, excluded, [&](const Collider& c) { addCollider(in.geometry, c); });

  bool anyAgent = false;
  for (Component* c : world.findComponents(typeOf<NavMeshAgent>(), true)) {
    const auto& agent = static_cast<const NavMeshAgent&>(*c);
    // The tests are negated so that NaN fails them as well as zero and negative sizes.
    if (!(agent.radius > 0) || !(agent.height > 0) || !std::isfinite(agent.radius) ||
        !std::isfinite(agent.height))
      continue;  // the scene checker reports these
    // The first usable agent replaces the default instead of competing with it, so a scene of 0.3
    // agents bakes at 0.3, not 0.5. Radius and height are maximised apart: 0.3 by 2 and 0.6 by 1
    // give 0.6 by 2.
    in.settings.agentRadius = anyAgent ? std::max(in.settings.agentRadius, agent.radius) : agent.radius;
    in.settings.agentHeight = anyAgent ? std::max(in.settings.agentHeight, agent.height) : agent.height;
    anyAgent = true;
  }
  in.inputHash = navBakeInputHash(in.geometry.hash(), in.settings);
  return in;
}

Result<NavMesh> bakeSceneNavMesh(const World& world, const std::vector<Ref<SceneObject>>& excluded) {
  SceneNavInput in = sceneNavInput(world, excluded);
  return bakeNavMesh(in.geometry, in.settings);
}

std::filesystem::path storedMeshPath(const std::filesystem::path& sceneFile) {
  std::filesystem::path p = sceneFile;
  p.replace_extension(".navmesh");
  return p;
}

StoredMeshStatus checkStoredMesh(const std::filesystem::path& meshFile, std::uint64_t inputHash) {
  StoredMeshStatus status;
  std::error_code ec;
  if (!std::filesystem::exists(meshFile, ec)) {
    status.state = StoredMeshState::Missing;
    status.reason = meshFile.string() + ": no stored navigation mesh";
    return status;
  }
  // Loaded without the expected hash, since loadNavMesh would refuse a mismatch and a sound but
  // old mesh would then be reported as Unreadable.
  auto r = loadNavMesh(meshFile);
  if (!r) {
    status.state = StoredMeshState::Unreadable;
    status.reason = r.error();
  } else if (r->inputHash() != inputHash) {
    status.state = StoredMeshState::OutOfDate;
    status.reason = meshFile.string() + ": out of date: the scene's static geometry or agents have changed";
  } else {
    status.state = StoredMeshState::Current;
  }
  return status;
}

}  // namespace engine
