/*
 * Passes a scene object's walking orders and questions on to the scene's crowd. Enabling the
 * component joins it to the navigation system and disabling it leaves again; in between, `id_`
 * names the agent in the crowd. The system is looked up afresh on each call, and it or its crowd
 * may be absent, so the methods that talk to the crowd test for both first. Without them a query
 * falls back to false, zero, infinity or the object's own position.
 */
#include "engine/nav/nav_mesh_agent.h"

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/nav/navigation_system.h"
#include "engine/nav/standing_check.h"

namespace engine {

void NavMeshAgent::reflect(TypeBuilder<NavMeshAgent>& t) {
  t.field("speed", &NavMeshAgent::speed)
      .field("acceleration", &NavMeshAgent::acceleration)
      .field("angularSpeed", &NavMeshAgent::angularSpeed)
      .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .field("radius", &NavMeshAgent::radius)
      .field("height", &NavMeshAgent::height)
      .property(
          "isStopped", [](const NavMeshAgent& a) { return a.isStopped(); },
          [](NavMeshAgent& a, bool v) { a.setStopped(v); }, Access::Private)
      .property(
          "destination", [](const NavMeshAgent& a) { return a.destination(); },
          [](NavMeshAgent& a, Vec3 v) { a.setDestination(v); }, Access::Private)
      .property("velocity", [](const NavMeshAgent& a) { return a.velocity(); })
      .property("hasPath", [](const NavMeshAgent& a) { return a.hasDestination(); })
      .property("pathPending", [](const NavMeshAgent& a) { return a.pathPending(); })
      .property("remainingDistance", [](const NavMeshAgent& a) { return a.remainingDistance(); })
      .property("isOnNavMesh", [](const NavMeshAgent& a) { return a.isOnNavMesh(); })
      .op("SetDestination", &NavMeshAgent::setDestination)
      .op("Stop", &NavMeshAgent::stop)
      .op("Resume", &NavMeshAgent::resume)
      .op("Warp", &NavMeshAgent::warp)
      .validate([](const NavMeshAgent& a, const Problems& report) {
        // The tests are written as negations so that NaN is reported too: `NaN >= 0` is false,
        // while a plain `speed < 0` would let it through.
        if (!(a.speed >= 0)) report("speed", "must not be negative");
        if (!(a.acceleration >= 0)) report("acceleration", "must not be negative");
        if (!(a.angularSpeed >= 0)) report("angularSpeed", "must not be negative");
        if (!(a.stoppingDistance >= 0)) report("stoppingDistance", "must not be negative");
        if (!(a.radius > 0)) report("radius", "must be positive");
        if (!(a.height > 0)) report("height", "must be positive");
        // Where it is put down is where it starts walking from.
        if (const auto* standing = a.world().system<StandingCheck>();
            standing && a.object().activeInHierarchy() && a.radius > 0)
          if (std::string why = standing->whyNot(a.transform().position(), &a.object(), a.radius);
              !why.empty())
            report("", "the agent's object " + why);
      });
}

NavigationSystem* NavMeshAgent::system() const {
  World* w = object().world();
  return w ? w->system<NavigationSystem>() : nullptr;
}

// `angularSpeed` stays behind because the crowd's parameters have no field for turning.
NavAgentParams NavMeshAgent::params() const {
  NavAgentParams p;
  p.speed = speed;
  p.acceleration = acceleration;
  p.stoppingDistance = stoppingDistance;
  p.radius = radius;
  p.height = height;
  return p;
}

void NavMeshAgent::onEnable() {
  if (NavigationSystem* s = system()) s->join(*this);
}

void NavMeshAgent::onDisable() {
  if (NavigationSystem* s = system()) s->leave(*this);
}

bool NavMeshAgent::setDestination(Vec3 target) {
  NavigationSystem* s = system();
  return s && s->crowd() && s->crowd()->setDestination(id_, target);
}

// The fallback looks the same as a destination right where the object stands; `hasDestination`
// tells the two apart.
Vec3 NavMeshAgent::destination() const {
  NavigationSystem* s = system();
  if (s && s->crowd())
    if (auto d = s->crowd()->destination(id_)) return *d;
  return transform().position();
}

bool NavMeshAgent::hasDestination() const {
  NavigationSystem* s = system();
  return s && s->crowd() && s->crowd()->destination(id_).has_value();
}

// The flag is kept here even when there is no crowd to tell, so `isStopped` still answers while
// the agent is off.
void NavMeshAgent::setStopped(bool stopped) {
  stopped_ = stopped;
  NavigationSystem* s = system();
  if (s && s->crowd()) s->crowd()->setStopped(id_, stopped);
}

Vec3 NavMeshAgent::velocity() const {
  NavigationSystem* s = system();
  return s && s->crowd() ? s->crowd()->velocity(id_) : Vec3{};
}

// Infinity rather than zero without a crowd, so that a test for a short remaining distance does
// not take an idle agent for one that has arrived.
float NavMeshAgent::remainingDistance() const {
  NavigationSystem* s = system();
  return s && s->crowd() ? s->crowd()->remainingDistance(id_) : std::numeric_limits<float>::infinity();
}

bool NavMeshAgent::pathPending() const {
  NavigationSystem* s = system();
  return s && s->crowd() && s->crowd()->pathPending(id_);
}

void NavMeshAgent::warp(Vec3 position) {
  NavigationSystem* s = system();
  // Outside the crowd the object goes to exactly `position`, with no snapping to the mesh.
  if (!s || !s->crowd() || !s->crowd()->contains(id_)) {
    transform().setPosition(position);
    return;
  }
  s->crowd()->warp(id_, position);
  // Read back because the crowd moves the agent to the nearest mesh point, not to `position`
  // itself; `placed_` and the object must get that same point.
  placed_ = s->crowd()->position(id_);
  transform().setPosition(placed_);
}

bool NavMeshAgent::isOnNavMesh() const {
  NavigationSystem* s = system();
  return s && s->crowd() && s->crowd()->isOnMesh(id_);
}

}  // namespace engine
