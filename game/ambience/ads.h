#pragma once
// The advertising hooks: a banner and a full-screen interstitial. The game ships without an
// advertising service, so every operation does nothing; nothing in the game calls them yet.
#include "engine/core/reflect.h"

namespace game {

class Banner {
  SHAMBLE_TYPE(Banner)

 public:
  static void RequestBanner() {}
  static void ShowBanner() {}
  static void HideBanner() {}
};

class Interstitial {
  SHAMBLE_TYPE(Interstitial)

 public:
  static void RequestInterstitial() {}
  static void ShowInterstitial() {}
};

}  // namespace game
