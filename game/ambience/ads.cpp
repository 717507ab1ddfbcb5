/*
 * Exposes the advertising hooks to the engine's reflection as static operations, which need no
 * instance; neither type has fields to describe.
 */
#include "game/ambience/ads.h"

namespace game {

void Banner::reflect(engine::TypeBuilder<Banner>& t) {
  t.staticOp("RequestBanner", &Banner::RequestBanner)
      .staticOp("ShowBanner", &Banner::ShowBanner)
      .staticOp("HideBanner", &Banner::HideBanner);
}

void Interstitial::reflect(engine::TypeBuilder<Interstitial>& t) {
  t.staticOp("RequestInterstitial", &Interstitial::RequestInterstitial)
      .staticOp("ShowInterstitial", &Interstitial::ShowInterstitial);
}

}  // namespace game
