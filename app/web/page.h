#pragma once
// The web host's side of the page (site/page.js): what the game asks of the page and tells it. Every
// call goes to the page's `Module.page` object; the page keeps the canvas, the browser's storage, the
// messages to the player and the test hooks.
#include <string>

#include "engine/core/math.h"

#include "engine/core/app.h"
#include "engine/render/draw_list.h"

namespace engine::render {
class Display;
}

namespace app::web::page {

/// The data folder (save and settings), kept in the browser's storage by the page.
std::string dataFolder();
/// A touch screen (a phone or tablet): the game then answers its platform query as a phone does.
bool isTouchDevice();
/// The canvas's size on the page in CSS pixels.
void canvasCssSize(int& width, int& height);
/// Gives the canvas as many pixels as its place on the page has at the device's pixel ratio, capped
/// (see page.js) so that a phone's dense screen does not cost more than its frames afford.
void fitCanvas();
/// Gives the canvas exactly `width` x `height` pixels, whatever its place (a scenario's screen).
void fitCanvas(int width, int height);
/// A point of the game's picture (pixels) as a point of the page (CSS pixels from its top left).
engine::Vec2 pictureToPage(engine::Vec2 at, const engine::render::Display& display);
/// Where the game's picture is in the canvas's pixels (the canvas's shape within 4:3 to 21:9, bars
/// beyond), as the frame loop lays it out.
engine::render::Rect pictureOf(const engine::render::Display& display);
/// The screen's unsafe edges (a notch, rounded corners, the home bar) as the browser reports them, in
/// the picture's pixels: what the interface's SafeArea keeps clear of.
engine::ScreenInsets safeInsets(const engine::render::Display& display);
/// The data folder goes to the browser's storage (queued behind any write still in flight).
void persist();
/// A log line of the game; the page shows the player the ones about their saved data.
void logLine(const std::string& line);
/// The game's first frame is next.
void started();
/// The game could not start: `why` is shown to the player.
void failed(const std::string& why);
/// The run ended (a scenario's last step, or the game quit): its status and expectations.
void ended(int status, int passed, int failed);

}  // namespace app::web::page
