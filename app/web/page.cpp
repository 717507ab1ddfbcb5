/*
 * Carries calls from the game to the JavaScript object Module.page and converts between three
 * measures: CSS pixels of the page, pixels of the canvas and pixels of the picture inside it. The
 * EM_JS functions hold the JavaScript, and the public functions wrap them in C++ types. Both
 * conversions take the picture's place from pictureOf and the canvas's CSS size from
 * canvasCssSize, so they agree with each other. Module.page and Module.canvas must exist before
 * the calls that use them.
 */
#include "app/web/page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/display.h"
#include "engine/render/letterbox.h"

namespace app::web::page {
namespace {

// clang-format off
EM_JS(int, jsTouchDevice, (), { return Module.page.isTouchDevice() ? 1 : 0; });
EM_JS(void, jsFitCanvas, (int width, int height), { Module.page.fitCanvas(width, height); });
EM_JS(double, jsCanvasLeft, (), { return Module.canvas.getBoundingClientRect().left; });
EM_JS(double, jsCanvasTop, (), { return Module.canvas.getBoundingClientRect().top; });
// The pointer is a byte address in the module's memory, while HEAPF32 is indexed in floats of four
// bytes, hence the shift: address 4096 is index 1024. The caller must provide room for four
// floats.
EM_JS(void, jsSafeInsets, (float* out), {
  const v = Module.page.safeInsets();
  for (let i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = v[i];
});
EM_JS(void, jsPersist, (), { Module.page.persist(); });
// JavaScript receives a text as an address, so it is copied into a string of its own during the
// call; the caller's buffer need not outlive it.
EM_JS(void, jsLogLine, (const char* line), { Module.page.logLine(UTF8ToString(line)); });
EM_JS(void, jsStarted, (), { Module.page.started(); });
EM_JS(void, jsFailed, (const char* why), { Module.page.failed(UTF8ToString(why)); });
EM_JS(void, jsEnded, (int status, int passed, int failed), { Module.page.ended(status, passed, failed); });
// clang-format on

}  // namespace

std::string dataFolder() {
  return "/data";
}

bool isTouchDevice() {
  return jsTouchDevice() != 0;
}

void canvasCssSize(int& width, int& height) {
  double w = 0, h = 0;
  emscripten_get_element_css_size("#canvas", &w, &h);
  // Each side falls back by itself when it is below one pixel, so callers never get zero.
  // Fractions are cut off: 390.6 becomes 390.
  width = w >= 1 ? int(w) : 1280, height = h >= 1 ? int(h) : 720;
}

// Zero by zero stands for no size asked, which leaves the choice to the page.
void fitCanvas() {
  jsFitCanvas(0, 0);
}

void fitCanvas(int width, int height) {
  jsFitCanvas(width, height);
}

// Adds the picture's offset in the canvas, scales to CSS pixels, then adds the canvas's place.
// With a canvas 1600 pixels wide shown at 800, a picture at x 100 and the canvas at 10, point 50
// lands at 10 + (100 + 50) * 0.5 = 85. The ratio of the widths serves both axes.
engine::Vec2 pictureToPage(engine::Vec2 at, const engine::render::Display& display) {
  int dw = 0, dh = 0, cw = 0, ch = 0;
  display.drawableSize(dw, dh);
  canvasCssSize(cw, ch);
  const engine::render::Rect picture = pictureOf(display);
  const float toCss = dw > 0 ? float(cw) / float(dw) : 1;
  return {float(jsCanvasLeft()) + (picture.x + at.x) * toCss,
          float(jsCanvasTop()) + (picture.y + at.y) * toCss};
}

engine::render::Rect pictureOf(const engine::render::Display& display) {
  int dw = 0, dh = 0;
  display.drawableSize(dw, dh);
  // As the frame loop lays the picture out: the canvas's own shape, within the shapes a picture takes.
  return engine::render::fitPicture(dw, dh, engine::render::windowPictureAspect(dw, dh));
}

engine::ScreenInsets safeInsets(const engine::render::Display& display) {
  float css[4] = {0, 0, 0, 0};  // left, top, right, bottom
  jsSafeInsets(css);
  int dw = 0, dh = 0, cw = 0, ch = 0;
  display.drawableSize(dw, dh);
  canvasCssSize(cw, ch);
  const float toPixels = cw > 0 ? float(dw) / float(cw) : 1;
  const engine::render::Rect picture = pictureOf(display);
  // Bars beside or above the picture (a screen wider than 21:9) take up that much of an edge already.
  const float barLeft = picture.x, barTop = picture.y, barRight = float(dw) - picture.x - picture.w,
              barBottom = float(dh) - picture.y - picture.h;
  // Only the part of an inset that reaches beyond the bar counts: 44 CSS pixels at two pixels each
  // are 88, and a bar of 30 leaves 58. A bar of 100 covers it all and gives 0, never a negative
  // inset.
  auto past = [](float inset, float bar) { return std::max(0.0f, std::round(inset) - bar); };
  return {past(css[0] * toPixels, barLeft), past(css[1] * toPixels, barTop),
          past(css[2] * toPixels, barRight), past(css[3] * toPixels, barBottom)};
}

void persist() {
  jsPersist();
}

void logLine(const std::string& line) {
  jsLogLine(line.c_str());
}

void started() {
  jsStarted();
}

void failed(const std::string& why) {
  jsFailed(why.c_str());
}

void ended(int status, int passed, int failed) {
  jsEnded(status, passed, failed);
}

}  // namespace app::web::page
