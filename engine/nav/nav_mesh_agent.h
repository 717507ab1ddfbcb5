#pragma once
// A scene object that walks the scene's navigation mesh: it joins the navigation crowd while
// enabled, and each frame (in game time) the crowd moves it along its path and turns it towards
// where it goes.
#include <limits>

#include "engine/core/component.h"
#include "engine/nav/nav_crowd.h"

namespace engine {

class NavigationSystem;

class NavMeshAgent final : public Component {
  SHAMBLE_COMPONENT(NavMeshAgent)

 public:
  // Designer-set; changes take effect from the next frame.
  float speed = 3.5f;             ///< top speed, units per second [>= 0]
  float acceleration = 8.0f;      ///< units per second squared [>= 0]
  float angularSpeed = 120.0f;    ///< how fast it turns towards where it goes, degrees per second [>= 0]
  float stoppingDistance = 0.0f;  ///< it halts once its path to the destination is this short [>= 0]
  float radius = 0.5f;            ///< footprint, world units [> 0]; also sizes the scene's mesh
  float height = 2.0f;            ///< world units [> 0]; also sizes the scene's mesh

  /// Sends the agent to the point of the mesh nearest to `target`. False (and nothing happens)
  /// while the agent is off or there is no mesh to walk.
  bool setDestination(Vec3 target);
  /// The point on the mesh it goes to; its own position when it has no destination.
  Vec3 destination() const;
  bool hasDestination() const;
  /// Halts at once; the destination is kept (and may still be changed).
  void stop() { setStopped(true); }
  /// Walks on towards the destination.
  void resume() { setStopped(false); }
  bool isStopped() const { return stopped_; }
  void setStopped(bool stopped);
  /// Units per second; zero while off, stopped or arrived.
  Vec3 velocity() const;
  /// Path length to the destination when its end is in sight, infinity otherwise.
  float remainingDistance() const;
  /// True while a path to a new destination is being searched.
  bool pathPending() const;
  /// Puts the agent (and its object) on the mesh at the point nearest to `position`.
  void warp(Vec3 position);
  /// True while it is in the scene's crowd.
  bool isOnNavMesh() const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class NavigationSystem;
  NavigationSystem* system() const;
  NavAgentParams params() const;

  bool stopped_ = false;
  // Kept by the navigation system while the agent is in its crowd.
  NavAgentId id_;
  NavAgentParams applied_;
  Vec3 placed_;  // where the system last put the object
};

}  // namespace engine
