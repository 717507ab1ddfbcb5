#pragma once
// The game window with its OpenGL 3.3 core context, over SDL2.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine::render {

struct DisplayOptions {
  std::string title = "Shamble";
  int width = 1280, height = 720;  ///< window size in screen coordinates
  bool fullscreen = false;
  bool resizable = true;
};

class Display {
 public:
  /// Opens the window; null and `error` (one line, the reason) when there is no display or no GL 3.3.
  static std::unique_ptr<Display> open(const DisplayOptions& options, std::string* error);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  /// Desktop-sized full screen, or back to the window it was (its size and place). Where nobody acts on
  /// the request (an X server without a window manager), the window is resized here, so that the
  /// window and the size SDL reports never part.
  void setFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  /// 0 off, 1 every vertical blank. Some systems refuse (then false; frames are paced by the caller).
  bool setVSync(int interval);
  /// Size of the GL drawable in pixels.
  void drawableSize(int& width, int& height) const;
  /// Size of the window in screen coordinates (mouse and touch positions use these).
  void windowSize(int& width, int& height) const;
  void present();
  SDL_Window* window() const { return window_; }
  unsigned windowId() const;

 private:
  Display() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;  // the window before full screen
  void matchWindowToReportedSize();
};

}  // namespace engine::render
