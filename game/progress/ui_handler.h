#pragma once
#include <string>
// UIHandler: the two level messages. The headshot pop-up counts a streak of headshots and hands the
// whole streak to the HUD once 1.2 s pass without another; the mission-done pop-up shows until 1.5 s
// after the last mission completed.
#include "engine/core/component.h"

namespace engine {
class Image;
class Text;
class AudioSource;
}  // namespace engine

namespace game {

class UIHandler : public engine::Component {
  SHAMBLE_COMPONENT(UIHandler)

 public:
  engine::Ref<engine::Image> imgMissionDone;
  engine::Ref<engine::Text> textMissionDone;  ///< optional: says which mission was done, under the picture

 private:
  engine::Ref<engine::Text> textKill;  // the streak count, on this object
  engine::Ref<engine::Image> imgHS;    // the headshot picture, on this object or beneath it

 public:
  engine::Ref<engine::AudioSource> uiAudio;

 private:
  int currentKill = 0;  // headshots since the pop-up last faded out

 public:
  void HeadShot();
  void MissionDone();
  /// The words of the mission-done pop-up (on `textMissionDone`), shown with it.
  void MissionDoneSays(const std::string& words);

 protected:
  void start() override;

 private:
  void FadeOutHeadshot();
  void FadeOutMissionDone();
};

}  // namespace game
