/*
 * Adds the sprite to the reflected fields that Graphic declares.
 */
#include "engine/ui/image.h"

#include "engine/core/reflect.h"

namespace engine {

void Image::reflect(TypeBuilder<Image>& t) {
  t.base<Graphic>().field("sprite", &Image::sprite);
}

}  // namespace engine
