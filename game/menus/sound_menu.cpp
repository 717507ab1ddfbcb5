/*
 * Lets buttons change the stored sound setting and keeps two labels in step with it. No copy is
 * held here: each change reads the setting, alters it and writes it back, and show reads it again
 * on every frame, so a change made elsewhere appears too.
 */
#include "game/menus/sound_menu.h"

#include <string>

#include "engine/audio/sound_setting.h"
#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"

namespace game {

void SoundMenu::start() {
  show();
}

void SoundMenu::update() {
  show();
}

void SoundMenu::VolumeDown() {
  change(-engine::SoundSetting::kStep, false);
}

void SoundMenu::VolumeUp() {
  change(engine::SoundSetting::kStep, false);
}

void SoundMenu::ToggleMute() {
  change(0, true);
}

// A step of 0 means no volume change; the buttons ask for a step or a toggle, not both. Without an
// app there are no settings, and nothing happens.
void SoundMenu::change(int step, bool toggle) {
  engine::App* app = world().app();
  if (!app) return;
  engine::SoundSetting s = engine::SoundSetting::read(app->settings());
  if (step) s.step(step);
  if (toggle) s.toggleMute();
  s.write(app->settings());
  show();
}

void SoundMenu::show() {
  engine::App* app = world().app();
  if (!app) return;
  const engine::SoundSetting s = engine::SoundSetting::read(app->settings());
  if (volumeText) volumeText->text = s.muted ? "SOUND OFF" : "SOUND " + std::to_string(s.volume) + "%";
  if (muteText) muteText->text = s.muted ? "UNMUTE" : "MUTE";
}

void SoundMenu::reflect(engine::TypeBuilder<SoundMenu>& t) {
  t.field("volumeText", &SoundMenu::volumeText)
      .field("muteText", &SoundMenu::muteText)
      .op("VolumeDown", &SoundMenu::VolumeDown)
      .op("VolumeUp", &SoundMenu::VolumeUp)
      .op("ToggleMute", &SoundMenu::ToggleMute)
      .validate([](const SoundMenu& m, const engine::Problems& report) {
        // Only the volume label is required; show skips a missing mute label.
        if (!m.volumeText) report("volumeText", "must name the label that shows the volume");
      });
}

}  // namespace game
