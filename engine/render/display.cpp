#include "engine/render/display.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

#include <string>

#if defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>
#endif

#include "engine/render/internal/gl.h"

namespace engine::render {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The few Xlib calls, taken from the X library that SDL itself loads at run time: linking it into
// every program would only add a library that SDL may never use (Wayland, off-screen drawing).
struct X11Window {
  ::Display* display = nullptr;
  ::Window window = 0;
  int (*sync)(::Display*, int) = nullptr;
  int (*geometry)(::Display*, ::Drawable, ::Window*, int*, int*, unsigned*, unsigned*, unsigned*,
                  unsigned*) = nullptr;
  int (*moveResize)(::Display*, ::Window, int, int, unsigned, unsigned) = nullptr;
};

bool x11Window(SDL_Window* w, X11Window& out) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  static void* library = SDL_LoadObject("libX11.so.6");
  if (!library) return false;
  out.display = info.info.x11.display;
  out.window = info.info.x11.window;
  out.sync = reinterpret_cast<decltype(out.sync)>(SDL_LoadFunction(library, "XSync"));
  out.geometry = reinterpret_cast<decltype(out.geometry)>(SDL_LoadFunction(library, "XGetGeometry"));
  out.moveResize = reinterpret_cast<decltype(out.moveResize)>(SDL_LoadFunction(library, "XMoveResizeWindow"));
  return out.sync && out.geometry && out.moveResize;
}

}  // namespace
#endif

std::unique_ptr<Display> Display::open(const DisplayOptions& options, std::string* error) {
#if defined(__linux__)
  // Asking SDL with neither display named only adds the display libraries' own complaints.
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
    if (error) *error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back to drawing where nobody sees it; only take that when asked for.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (error) *error = "no display: no X11 or Wayland display to open a window on (is DISPLAY set?)";
    return nullptr;
  }
#if defined(__EMSCRIPTEN__)
  // WebGL2: OpenGL ES 3.0 on the page's canvas.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
#if defined(__EMSCRIPTEN__)
  Uint32 flags = SDL_WINDOW_OPENGL;  // the page gives the canvas its pixels (drawableSize)
#else
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::unique_ptr<Display> d(new Display());
  d->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
  if (!d->window_) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  d->context_ = SDL_GL_CreateContext(d->window_);
  if (!d->context_) {
#if defined(__EMSCRIPTEN__)
    if (error) *error = std::string("no WebGL2 context: ") + SDL_GetError();
#else
    if (error) *error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
#endif
    return nullptr;  // the destructor closes the window
  }
  d->fullscreen_ = options.fullscreen;
  SDL_SetWindowMinimumSize(d->window_, 160, 90);
  return d;
}

Display::~Display() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
}

void Display::setFullscreen(bool on) {
  if (on == fullscreen_) return;
  if (on) {
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
  }
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
  fullscreen_ = on;
  if (!on && windowedW_ > 0 && windowedH_ > 0) {
    // Window managers restore the window themselves; without one SDL keeps the full-screen size.
    SDL_SetWindowSize(window_, windowedW_, windowedH_);
    SDL_SetWindowPosition(window_, windowedX_, windowedY_);
  }
  matchWindowToReportedSize();
}

// On an X server without a window manager a full-screen request goes unanswered: SDL then reports
// (and the renderer would draw for) the desktop's size while the window keeps its own, and the
// picture comes out cropped. The window is given the size SDL reports, where SDL reports it.
void Display::matchWindowToReportedSize() {
#if defined(SDL_VIDEO_DRIVER_X11)
  X11Window x;
  if (!x11Window(window_, x)) return;
  ::Window root = 0;
  int gx = 0, gy = 0;
  unsigned gw = 0, gh = 0, border = 0, depth = 0;
  x.sync(x.display, False);
  if (!x.geometry(x.display, x.window, &root, &gx, &gy, &gw, &gh, &border, &depth)) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (int(gw) == w && int(gh) == h) return;
  SDL_Rect at{windowedX_, windowedY_, w, h};
  if (fullscreen_) SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &at);
  x.moveResize(x.display, x.window, at.x, at.y, unsigned(w), unsigned(h));
  x.sync(x.display, False);
#endif
}

bool Display::setVSync(int interval) {
  return SDL_GL_SetSwapInterval(interval) == 0;
}

void Display::drawableSize(int& width, int& height) const {
#if defined(__EMSCRIPTEN__)
  // The page sizes the canvas itself (to the device's pixel ratio, capped); SDL's figure is its own.
  emscripten_get_canvas_element_size("#canvas", &width, &height);
#else
  SDL_GL_GetDrawableSize(window_, &width, &height);
#endif
}

void Display::windowSize(int& width, int& height) const {
  SDL_GetWindowSize(window_, &width, &height);
}

void Display::present() {
  SDL_GL_SwapWindow(window_);
}

unsigned Display::windowId() const {
  return SDL_GetWindowID(window_);
}

}  // namespace engine::render
