/*
 * Adds the texture to the reflected fields that Graphic declares.
 */
#include "engine/ui/raw_image.h"

#include "engine/core/reflect.h"

namespace engine {

void RawImage::reflect(TypeBuilder<RawImage>& t) {
  t.base<Graphic>().field("texture", &RawImage::texture);
}

}  // namespace engine
