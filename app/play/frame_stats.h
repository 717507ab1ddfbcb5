#pragma once
// What a run of the window did, frame by frame, and the figures the closing line and `--stats` give.
#include <array>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace app {

/// One frame as the player saw it.
struct FrameRecord {
  float seconds = 0;     ///< from the end of the frame before to its own end: what the player waits
  float busy = 0;        ///< of that, the simulation and the drawing (the rest is pacing and events)
  float simulation = 0;  ///< the world's frame (and the script's steps)
  float processor = 0;   ///< processor time on all cores (the GL driver's threads too) while busy
  float scale = 1;       ///< the share of the picture's resolution the world was drawn at
  std::array<float, engine::render::kRenderPassCount> passes{};  ///< seconds a render pass, when timed
  float present = 0;                                             ///< showing the frame, when timed
  int drawCalls = 0, meshesInView = 0, lightsInView = 0;         ///< what the renderer drew
};

/// The figures of a run. Frame rates come from frame lengths: the median frame's, and the slowest
/// `kWindow` frames in a row (the busiest second of a run at 60), so that the slowest stretch never
/// reads faster than the typical frame. A run of three windows or more leaves its first window out of
/// every figure (loading and warming up).
struct FrameSummary {
  static constexpr int kWindow = 60;
  int frames = 0;        ///< every frame of the run
  int counted = 0;       ///< the frames the figures are of
  int firstCounted = 0;  ///< index of the first of them
  double seconds = 0;    ///< wall clock of the whole run
  double fpsMedian = 0, fpsSlowest = 0;
  int slowestFrom = 0;  ///< index of the slowest window's first frame
  double frameMsMedian = 0, frameMsSlowest = 0, frameMsMax = 0;  ///< frame lengths
  double busyMsMedian = 0, busyMsSlowest = 0, busyMsMax = 0;     ///< simulation and drawing
  double simulationMs = 0, drawingMs = 0;                        ///< means a frame
  double processorMs = 0;  ///< mean processor time a frame, on all cores
  float scaleMin = 1, scaleMedian = 1;
  double belowFull = 0;  ///< share of frames whose world was drawn smaller than the picture
  bool passesTimed = false;
  std::array<double, engine::render::kRenderPassCount> passMs{};  ///< means a frame, when timed
  double presentMs = 0;
  int drawCallsMedian = 0, meshesInViewMedian = 0, lightsInViewMedian = 0;
};

class FrameStats {
 public:
  void add(const FrameRecord& frame);
  void setRunSeconds(double seconds) { seconds_ = seconds; }
  void setPassesTimed(bool timed) { passesTimed_ = timed; }
  int frames() const { return static_cast<int>(frames_.size()); }
  const std::vector<FrameRecord>& records() const { return frames_; }
  FrameSummary summary() const;
  /// The closing line: frames, frames a second (median, slowest 60 in a row), the time a frame
  /// spends in the simulation and drawing, and the world's draw scale.
  std::string text() const;
  /// The same figures as a JSON object (the `--stats` file).
  std::string json() const;

 private:
  std::vector<FrameRecord> frames_;
  double seconds_ = 0;
  bool passesTimed_ = false;
};

}  // namespace app
