#pragma once
// A button: a press and a release on the same widget (its own or one below it) call its onClick
// bindings in order, at the start of the frame of the release. The touch still reaches the game as
// a pointer press and release. A disabled button, or one on an inactive object, does nothing.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/binding.h"

namespace engine {

class Button : public Component {
  SHAMBLE_COMPONENT(Button)

 public:
  std::vector<Binding> onClick;

  /// Calls the bindings now, as a click does.
  void click();
};

}  // namespace engine
