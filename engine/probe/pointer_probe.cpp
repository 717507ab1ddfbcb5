/*
 * Turns a press of the primary button into a raycast from the main camera and stores the outcome
 * in fields that reflection exposes. A scenario can thus compare presses, hits and the struck
 * object after the frame's update.
 */
#include "engine/probe/pointer_probe.h"

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/physics/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace engine {

void PointerProbe::reflect(TypeBuilder<PointerProbe>& t) {
  t.field("range", &PointerProbe::range)
      .field("hitName", &PointerProbe::hitName, Access::Private)
      .field("hitPoint", &PointerProbe::hitPoint, Access::Private)
      .field("hitObject", &PointerProbe::hitObject, Access::Private)
      .field("hits", &PointerProbe::hits, Access::Private)
      .field("presses", &PointerProbe::presses, Access::Private)
      .validate([](const PointerProbe& p, const Problems& report) {
        // Written as a negated comparison so that NaN is reported too, which range <= 0 would let
        // through.
        if (!(p.range > 0)) report("range", "must be positive");
      });
}

void PointerProbe::update() {
  if (!Input::getMouseButtonDown(0)) return;
  ++presses;
  Camera* camera = Camera::main(world());
  RaycastHit hit;
  // A missing camera counts as a miss: the press is still counted, and the old name and object are
  // cleared.
  if (!camera || !Physics::raycast(world(), camera->screenPointToRay(Input::mousePosition()), &hit, range)) {
    hitName.clear();
    hitObject = nullptr;
    return;
  }
  Collider* collider = hit.collider.get();
  hitObject = collider ? &collider->object() : nullptr;
  hitName = collider ? collider->object().name() : std::string();
  hitPoint = hit.point;
  ++hits;
}

void registerProbeTypes() {
  registerType<PointerProbe>();
}

}  // namespace engine
