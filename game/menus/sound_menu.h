#pragma once
// The settings page's sound controls: the volume stepped down and up and the mute switch, as the
// window's keys do. The choice is the player's own sound setting in the settings store, kept for the
// next run; the labels show what the store holds, however it was changed.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace game {

class SoundMenu : public engine::Component {
  SHAMBLE_COMPONENT(SoundMenu)

 public:
  engine::Ref<engine::Text> volumeText;  ///< "SOUND 70%", "SOUND OFF" while muted
  engine::Ref<engine::Text> muteText;    ///< the mute button's label: "MUTE" or "UNMUTE"

  void VolumeDown();
  void VolumeUp();
  void ToggleMute();

 protected:
  void start() override;
  void update() override;

 private:
  void change(int step, bool toggle);
  void show();
};

}  // namespace game
