// Touch selection, the body turn and the spine aim.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "game/player/button_handler.h"
#include "game/player/player_controll.h"
#include "game/player/player_internal.h"

namespace game {
namespace {

constexpr float kMarkerGap = 0.6f;      // from the top of the target to the marker's centre
constexpr float kTurnRate = 25;         // body slerp factor per second of physics time
constexpr float kSpineAimDistance = 4;  // closer targets turn the body only
constexpr float kPistolPitch = 11, kPistolYaw = 41, kPistolGiveUpPitch = 60;
constexpr float kRiflePitch = 14, kRifleMinPitch = 10, kRifleMaxPitch = 40;

engine::Image* markerImage(engine::SceneObject* marker) {
  if (!marker) return nullptr;
  if (auto* image = marker->getComponent<engine::Image>()) return image;
  return marker->getComponentInChildren<engine::Image>(true);
}

// The highest point of the enabled colliders on `t` and below it (a zombie's head, a crate's lid); the
// object's own height when it has none.
float topOf(const engine::Transform& t) {
  float top = -std::numeric_limits<float>::infinity();
  auto reach = [&](engine::Vec3 local) { top = std::max(top, t.transformPoint(local).y); };
  for (engine::Collider* c : t.object().getComponentsInChildren<engine::Collider>()) {
    if (!c->isActiveAndEnabled()) continue;
    const engine::Transform& at = c->object().transform();
    const engine::Vec3 scale = at.lossyScale();
    const float across = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    auto point = [&](engine::Vec3 local) { top = std::max(top, at.transformPoint(local).y); };
    if (auto* box = dynamic_cast<engine::BoxCollider*>(c)) {
      for (int k = 0; k < 8; ++k)
        point(box->center + engine::Vec3{(k & 1 ? 0.5f : -0.5f) * box->size.x,
                                         (k & 2 ? 0.5f : -0.5f) * box->size.y,
                                         (k & 4 ? 0.5f : -0.5f) * box->size.z});
    } else if (auto* ball = dynamic_cast<engine::SphereCollider*>(c)) {
      top = std::max(top, at.transformPoint(ball->center).y + ball->radius * across);
    } else if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(c)) {
      engine::Vec3 axis;
      (capsule->direction == 0   ? axis.x
       : capsule->direction == 2 ? axis.z
                                 : axis.y) = std::max(capsule->height / 2 - capsule->radius, 0.0f);
      for (engine::Vec3 end : {capsule->center + axis, capsule->center - axis})
        top = std::max(top, at.transformPoint(end).y + capsule->radius * across);
    }
  }
  if (!std::isfinite(top)) reach({});
  return top;
}

}  // namespace

bool touchSelects(std::string_view tag) {
  constexpr std::array<std::string_view, 4> kNeverSelected = {"PlayerFoot", "Ground", "Gift", "PlayerBody"};
  for (std::string_view t : kNeverSelected)
    if (t == tag) return false;
  return true;
}

void PlayerControll::TouchToWorldPoint() {
  ButtonHandler& buttons = *buttonHandler;
  if (buttons.move != 0 || buttons.changeWeapon || buttons.isReloading) {
    buttons.isShooting = false;
    return;
  }
  // The primary pointer: the first touch, or the left mouse button. A press that went down on a
  // touchable widget (the pause button, say) is the interface's: it neither selects nor shoots.
  const engine::UiSystem* ui = world().system<engine::UiSystem>();
  const bool onWidget = ui && ui->pressedOnWidget(engine::Input::state().primaryFinger());
  if (engine::Input::getMouseButton(0) && !onWidget) {
    if (engine::Camera* camera = engine::Camera::main(world())) {
      engine::RaycastHit hit;
      if (engine::Physics::raycast(world(), camera->screenPointToRay(engine::Input::mousePosition()), &hit,
                                   touchRange))
        if (engine::Collider* touchedCollider = hit.collider.get()) {
          touchColliderTag = touchedCollider->tag();
          if (touchSelects(touchColliderTag)) objectTouchedPosition = &touchedCollider->transform();
        }
    }
    buttons.isShooting = releaseFiredInHand() ? false : touchColliderTag != "Gift";
    touched = true;
  }
  // A release after touching a gift changes nothing: the gift collects itself.
  if (engine::Input::getMouseButtonUp(0) && touched && touchColliderTag != "Gift") {
    buttons.isShooting = releaseFiredInHand();
    touched = false;
  }
}

void PlayerControll::LookAtTouchPosition() {
  if (buttonHandler->move != 0) {
    ReleaseSelected();
    objectTouchedPosition = defaultTarget;
  }
  if (!objectTouchedPosition) objectTouchedPosition = defaultTarget;  // the target's object was removed
  if (isSelected())
    WhatIsSelected();
  else
    ReleaseSelected();

  engine::Transform* aim = objectTouchedPosition.get();
  if (!aim || !myTransform) return;
  engine::Quat look = engine::Quat::lookRotation(aim->position() - myTransform->position());
  look.x = 0;
  look.z = 0;
  look = look.normalized();
  float step = kTurnRate * static_cast<float>(world().time().fixedDeltaTime);
  myTransform->setRotation(engine::slerp(myTransform->rotation(), look, step));

  eulerAngles = {};
  if (engine::distance(aim->position(), myTransform->position()) > kSpineAimDistance) aimSpine();
}

void PlayerControll::aimSpine() {
  engine::Transform* aim = objectTouchedPosition.get();
  if (!spine || !aim) return;
  engine::Vec3 current = spine->eulerAngles();
  if (pistolInHand()) {
    if (!pistol1Transform) return;
    engine::Vec3 a = engine::Quat::lookRotation(aim->position() - pistol1Transform->position()).eulerAngles();
    engine::Vec3 goal{a.x + kPistolPitch, a.y + kPistolYaw, current.z};
    if (current.x < kPistolGiveUpPitch) {
      eulerAngles = goal;
      spine->setEulerAngles(eulerAngles);
    } else {
      // Bent too far (an upward pitch reads 300 to 360): give the target up; the marker goes next step.
      objectTouchedPosition = defaultTarget;
      if (anim) {
        anim->setEnabled(true);
        anim->setBool("IsIdleShoot", false);
      }
    }
    return;
  }
  if (!ak47Transform) return;
  engine::Vec3 a = engine::Quat::lookRotation(aim->position() - ak47Transform->position()).eulerAngles();
  engine::Vec3 goal{a.x + kRiflePitch, current.y, current.z};
  if (current.x > kRifleMinPitch && current.x < kRifleMaxPitch) {
    eulerAngles = goal;
    spine->setEulerAngles(eulerAngles);
  }
}

void PlayerControll::WhatIsSelected() {
  engine::SceneObject* marker = circleSelected.get();
  if (!selected) {
    if (engine::Image* image = markerImage(marker)) image->setEnabled(true);
    selected = true;
  }
  engine::Transform* aim = objectTouchedPosition.get();
  if (!marker || !aim) return;
  // Over the selected collider's parent (the enemy itself), just above its top, so that a tall
  // Monster and a runt are both marked at their heads; a parentless collider marks itself.
  engine::Transform* over = aim->parent() ? aim->parent() : aim;
  engine::Vec3 p = over->position();
  marker->transform().setPosition({p.x, topOf(*over) + kMarkerGap, p.z});
}

void PlayerControll::ReleaseSelected() {
  if (!selected) return;
  if (engine::Image* image = markerImage(circleSelected.get())) image->setEnabled(false);
  selected = false;
}

}  // namespace game
