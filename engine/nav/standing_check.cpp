/*
 * Decides whether a body may stand at a point, by measuring its distance to the static solids and
 * then its offset from the navigation mesh. The first whyNot runs prepare, which fills the solids,
 * settings and mesh that later questions share; scene changes after that are not picked up. The
 * solids are held as plain pointers, so the colliders must outlive the questions. Solids are
 * tested before the mesh, so a body that fails both is told about the collider.
 */
#include "engine/nav/standing_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_bake.h"
#include "engine/physics/collider.h"

namespace engine {

namespace {

Vec3 absolute(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// How far `p` is from the collider's solid, as the physics places and sizes it; 0 inside.
float distanceTo(const Collider& c, Vec3 p) {
  const Transform& t = c.transform();
  Vec3 s = t.lossyScale(), a = absolute(s);
  Quat r = t.rotation();
  if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    // Brings the point into the box's own axes, where each axis can be measured alone. With half
    // extents of 1, local {4, 0.5, 5} leaves {3, 0, 4}, a distance of 5.
    Vec3 local = r.inverse() * (p - (t.position() + r * scale(box->center, s)));
    Vec3 half = absolute(scale(box->size, s)) * 0.5f;
    Vec3 out{std::max(std::fabs(local.x) - half.x, 0.0f), std::max(std::fabs(local.y) - half.y, 0.0f),
             std::max(std::fabs(local.z) - half.z, 0.0f)};
    return out.length();
  }
  if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    float radius = std::fabs(sphere->radius) * std::max({a.x, a.y, a.z});
    return std::max(distance(p, t.position() + r * scale(sphere->center, s)) - radius, 0.0f);
  }
  if (const auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
    int axis = cap->direction >= 0 && cap->direction <= 2 ? cap->direction : 1;
    float along = axis == 0 ? a.x : (axis == 1 ? a.y : a.z);
    float across = axis == 0 ? std::max(a.y, a.z) : (axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y));
    float radius = std::fabs(cap->radius) * across;
    // The height includes both round ends: height 2 and radius 0.5 leave a core line reaching 0.5
    // each way. A capsule shorter than its diameter gets 0 and acts as a sphere.
    float half = std::max(std::fabs(cap->height) * along * 0.5f - radius, 0.0f);
    Vec3 dir = r * Vec3{axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f};
    Vec3 centre = t.position() + r * scale(cap->center, s);
    float k = clamp(dot(p - centre, dir), -half, half);
    return std::max(distance(p, centre + dir * k) - radius, 0.0f);
  }
  // A collider of another shape is infinitely far away, so it never blocks a place.
  return INFINITY;
}

std::string pathOf(const SceneObject& o) {
  std::string path = o.name();
  for (const SceneObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

bool isWithin(const SceneObject& o, const SceneObject* root) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p == root) return true;
  return false;
}

// Two decimals without trailing zeros: 1.5 gives "1.5", 2 gives "2", and -0.001, which prints as
// "-0.00", gives "0".
std::string number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string point(Vec3 p) {
  std::string text = "(";
  text += number(p.x);
  text += ", ";
  text += number(p.y);
  text += ", ";
  text += number(p.z);
  text += ")";
  return text;
}

}  // namespace

StandingCheck::StandingCheck(const World& world, Excluded excluded, StoredMesh stored)
    : world_(world), excluded_(std::move(excluded)), stored_(std::move(stored)) {}

void StandingCheck::prepare() const {
  if (prepared_) return;
  prepared_ = true;
  std::vector<Ref<SceneObject>> excluded = excluded_ ? excluded_() : std::vector<Ref<SceneObject>>{};
  forEachStaticSolid(world_, excluded, [&](const Collider& c) {
    solids_.push_back({&c, pathOf(c.object())});
  });
  SceneNavInput input = sceneNavInput(world_, excluded);
  settings_ = input.settings;
  // A stored mesh saves the bake. When there is none and the bake fails too, mesh_ stays unset and
  // whyNot judges by the colliders alone.
  if (stored_) mesh_ = stored_(input);
  if (!mesh_) {
    if (auto baked = bakeNavMesh(input.geometry, input.settings)) mesh_ = *std::move(baked);
  }
}

std::string StandingCheck::whyNot(Vec3 feet, const SceneObject* self, float radius) const {
  prepare();
  if (!(radius > 0)) radius = settings_.agentRadius;
  std::string at = "at ";
  at += point(feet);
  // The body as an upright column from the highest step it could climb to its head: kerbs and
  // pavements it walks up onto are not scenery it stands in.
  const float top = std::max(settings_.agentHeight, settings_.agentMaxClimb);
  for (const Solid& solid : solids_) {
    if (self && isWithin(solid.collider->object(), self)) continue;
    float nearest = INFINITY;
    // Samples the column every 0.1; the 1e-4 keeps rounding in the repeated additions from
    // dropping a last sample that falls right at the top.
    for (float y = settings_.agentMaxClimb; y <= top + 1e-4f; y += 0.1f)
      nearest = std::min(nearest, distanceTo(*solid.collider, feet + Vec3{0, y, 0}));
    if (nearest <= 0) return at + " stands inside " + solid.path + "'s " + solid.collider->typeInfo().name;
    // The 0.01 of slack lets a body that just touches pass: at radius 0.5 a gap of 0.495 is
    // accepted and 0.48 is refused.
    if (nearest < radius - 0.01f)
      return at + " stands " + number(nearest) + " from " + solid.path + "'s " +
             solid.collider->typeInfo().name + ", within a body's radius (" + number(radius) + ")";
  }
  // A scene with nothing to walk on (a line-up, a menu's backdrop) has no mesh to be off: its agents
  // stand where they are put and never walk.
  if (!mesh_ || mesh_->empty()) return {};
  std::optional<Vec3> on = mesh_->nearestPoint(feet);
  if (!on) return {};
  const float across = portable::hypot(on->x - feet.x, on->z - feet.z);
  const float below = std::fabs(on->y - feet.y);
  // Offsets across and in height have separate limits: 0.2 across passes and 0.3 does not, while
  // the height may differ by one climb either way.
  if (across > kOffMeshTolerance || below > settings_.agentMaxClimb)
    return at + " stands " + number(std::max(across, below)) +
           " off the navigation mesh; its nearest point is " + point(*on);
  return {};
}

}  // namespace engine
