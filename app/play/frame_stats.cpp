/*
 * Collects one record a frame and turns them into the run's figures. `add` only stores; `summary`
 * does the arithmetic over the stored records, and `text` and `json` each call it afresh and
 * format the result, so both give figures of the frames added so far. The run's length and whether
 * passes were timed come from the setters, so they must be set before either output is asked for.
 * Records hold seconds, while the summary's times are milliseconds.
 */
#include "app/play/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace app {
namespace {

// Takes its values by copy because `nth_element` reorders them. An even count gives the mean of
// the two middle values, which for whole numbers drops the half: 3 and 4 give 3.
template <typename T>
T medianOf(std::vector<T> values) {
  if (values.empty()) return T{};
  const size_t mid = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
  T upper = values[mid];
  if (values.size() % 2 == 1) return upper;
  // After `nth_element` nothing before `mid` is greater than the upper middle value, so the
  // largest there is the lower middle one.
  T lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
  return (lower + upper) / 2;
}

// The largest mean of `window` values in a row (of all of them when there are fewer), and where it
// starts: the first of equally slow stretches.
double slowestRun(const std::vector<double>& values, int window, int& first) {
  const int n = static_cast<int>(values.size());
  // At least 1 even without values, so the window is never a zero divisor.
  window = std::max(1, std::min(window, n));
  double sum = 0, worst = 0;
  first = 0;
  for (int i = 0; i < n; ++i) {
    sum += values[i];
    if (i >= window) sum -= values[i - window];
    // The first full window is always taken; a later one must beat it by more than the rounding
    // error a running sum gathers, or equal stretches would move the start. For 1, 3, 3, 1 and a
    // window of 2 the sums are 4, 6, 4: the mean is 3, starting at index 1.
    if (i + 1 >= window && (i + 1 == window || sum > worst * (1 + 1e-9))) worst = sum, first = i + 1 - window;
  }
  return n > 0 ? worst / window : 0;
}

// To `per` steps a unit (1000: three decimals), so that the file shows no binary noise.
double rounded(double v, double per) {
  return std::round(v * per) / per;
}

}  // namespace

void FrameStats::add(const FrameRecord& frame) {
  frames_.push_back(frame);
}

FrameSummary FrameStats::summary() const {
  FrameSummary s;
  s.frames = frames();
  s.seconds = seconds_;
  s.passesTimed = passesTimed_;
  // Everything below needs at least one frame: the extremes are dereferenced and `counted` is a
  // divisor.
  if (frames_.empty()) return s;
  // With 180 frames the first 60 are left out and 120 count; with 179 all of them count.
  s.firstCounted = s.frames >= 3 * FrameSummary::kWindow ? FrameSummary::kWindow : 0;
  s.counted = s.frames - s.firstCounted;
  std::vector<double> lengths, busy;
  std::vector<float> scales;
  std::vector<int> drawCalls, meshes, lights;
  double simulation = 0, drawing = 0, present = 0, processor = 0;
  for (int i = s.firstCounted; i < s.frames; ++i) {
    const FrameRecord& f = frames_[i];
    lengths.push_back(f.seconds), busy.push_back(f.busy), scales.push_back(f.scale);
    drawCalls.push_back(f.drawCalls), meshes.push_back(f.meshesInView), lights.push_back(f.lightsInView);
    simulation += f.simulation, drawing += f.busy - f.simulation, present += f.present,
        processor += f.processor;
    for (int p = 0; p < engine::render::kRenderPassCount; ++p) s.passMs[p] += f.passes[p];
  }
  // Turns a total in seconds into a mean in milliseconds: 0.6 s over 120 frames is 0.6 * 1000 /
  // 120 = 5 ms.
  const double perFrameMs = 1000.0 / s.counted;
  s.frameMsMedian = medianOf(lengths) * 1000;
  s.frameMsMax = *std::max_element(lengths.begin(), lengths.end()) * 1000;
  s.frameMsSlowest = slowestRun(lengths, FrameSummary::kWindow, s.slowestFrom) * 1000;
  // `slowestRun` saw only the counted frames, so its index is shifted to one of the whole run.
  s.slowestFrom += s.firstCounted;
  int busyFrom = 0;
  s.busyMsMedian = medianOf(busy) * 1000;
  s.busyMsMax = *std::max_element(busy.begin(), busy.end()) * 1000;
  s.busyMsSlowest = slowestRun(busy, FrameSummary::kWindow, busyFrom) * 1000;
  s.fpsMedian = s.frameMsMedian > 0 ? 1000 / s.frameMsMedian : 0;
  s.fpsSlowest = s.frameMsSlowest > 0 ? 1000 / s.frameMsSlowest : 0;
  s.simulationMs = simulation * perFrameMs, s.drawingMs = drawing * perFrameMs;
  s.presentMs = present * perFrameMs, s.processorMs = processor * perFrameMs;
  for (double& ms : s.passMs) ms *= perFrameMs;
  s.scaleMin = *std::min_element(scales.begin(), scales.end());
  s.scaleMedian = medianOf(scales);
  s.drawCallsMedian = medianOf(drawCalls), s.meshesInViewMedian = medianOf(meshes);
  s.lightsInViewMedian = medianOf(lights);
  // The margin below 1 keeps a scale that is full but for float rounding from counting as reduced.
  s.belowFull =
      static_cast<double>(std::count_if(scales.begin(), scales.end(), [](float v) { return v < 0.999f; })) /
      static_cast<double>(s.counted);
  return s;
}

std::string FrameStats::text() const {
  const FrameSummary s = summary();
  char line[600];
  std::snprintf(line, sizeof line,
                "%d frames, %.1f frames a second median, slowest 60 frames in a row %.1f (from frame %d); "
                "per frame %.2f ms simulation, %.2f ms drawing, busy %.1f ms median, %.1f ms slowest 60; "
                "scale min %.2f median %.2f, %.1f%% of frames below 1.0",
                s.frames, s.fpsMedian, s.fpsSlowest, s.slowestFrom, s.simulationMs, s.drawingMs,
                s.busyMsMedian, s.busyMsSlowest, s.scaleMin, s.scaleMedian, s.belowFull * 100);
  std::string text = line;
  if (s.passesTimed) {
    text += "; ms a pass:";
    for (int p = 0; p < engine::render::kRenderPassCount; ++p) {
      std::snprintf(line, sizeof line, " %s %.2f",
                    engine::render::renderPassName(static_cast<engine::render::RenderPass>(p)), s.passMs[p]);
      text += line;
    }
    std::snprintf(line, sizeof line, ", present %.2f", s.presentMs);
    text += line;
  }
  return text;
}

std::string FrameStats::json() const {
  const FrameSummary s = summary();
  auto ms = [](double v) { return rounded(v, 1000); };
  // The ordered kind keeps the keys in the order they are set here, not alphabetical.
  nlohmann::ordered_json j;
  j["frames"] = s.frames;
  j["seconds"] = rounded(s.seconds, 1000);
  j["countedFrom"] = s.firstCounted;
  j["fps"] = {{"median", rounded(s.fpsMedian, 100)},
              {"slowest60", rounded(s.fpsSlowest, 100)},
              {"slowest60From", s.slowestFrom}};
  j["frameMs"] = {
      {"median", ms(s.frameMsMedian)}, {"slowest60", ms(s.frameMsSlowest)}, {"max", ms(s.frameMsMax)}};
  j["busyMs"] = {
      {"median", ms(s.busyMsMedian)}, {"slowest60", ms(s.busyMsSlowest)}, {"max", ms(s.busyMsMax)}};
  j["simulationMs"] = ms(s.simulationMs);
  j["drawingMs"] = ms(s.drawingMs);
  j["processorMs"] = ms(s.processorMs);
  j["scale"] = {{"min", rounded(s.scaleMin, 1000)},
                {"median", rounded(s.scaleMedian, 1000)},
                {"belowFull", rounded(s.belowFull, 10000)}};
  j["drawn"] = {{"drawCalls", s.drawCallsMedian},
                {"meshesInView", s.meshesInViewMedian},
                {"lightsInView", s.lightsInViewMedian}};
  if (s.passesTimed) {
    nlohmann::ordered_json passes;
    for (int p = 0; p < engine::render::kRenderPassCount; ++p)
      passes[engine::render::renderPassName(static_cast<engine::render::RenderPass>(p))] = ms(s.passMs[p]);
    passes["present"] = ms(s.presentMs);
    j["passMs"] = passes;
  }
  return j.dump(2) + "\n";
}

}  // namespace app
