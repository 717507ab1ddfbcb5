/*
 * Describes the fields of the sky and of the blob shadow to the reflection system, under the names
 * that content uses, and adds the range checks that report each bad value by field.
 */
#include "engine/visual/environment.h"

#include "engine/core/reflect.h"

namespace engine {

void Environment::reflect(TypeBuilder<Environment>& t) {
  t.field("skyTop", &Environment::skyTop)
      .field("skyHorizon", &Environment::skyHorizon)
      .field("skyBottom", &Environment::skyBottom)
      .field("moonDirection", &Environment::moonDirection)
      .field("ambient", &Environment::ambient)
      .field("fog", &Environment::fog)
      .field("fogColor", &Environment::fogColor)
      .field("fogStart", &Environment::fogStart)
      .field("fogEnd", &Environment::fogEnd)
      .validate([](const Environment& e, const Problems& report) {
        // The conditions are written as negated comparisons so that NaN, for which every
        // comparison is false, is reported as well.
        if (!(e.fogStart >= 0)) report("fogStart", "must not be negative");
        // Equal distances are refused too: 20 and 20 would leave no span for the fog to thicken
        // over.
        if (!(e.fogEnd > e.fogStart)) report("fogEnd", "must lie beyond fogStart");
      });
}

void BlobShadow::reflect(TypeBuilder<BlobShadow>& t) {
  t.field("radius", &BlobShadow::radius)
      .field("strength", &BlobShadow::strength)
      .validate([](const BlobShadow& b, const Problems& report) {
        if (!(b.radius > 0)) report("radius", "must be positive");
        if (!(b.strength >= 0 && b.strength <= 1)) report("strength", "must lie between 0 and 1");
      });
}

}  // namespace engine
