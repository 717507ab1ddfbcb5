/*
 * Supplies what the loader's tests run on: component types whose fields cover the kinds of value
 * the content files can hold, a temporary content folder, and an app with that folder installed. A
 * test writes files through ContentDir, then makes a Loaded from it, which registers the types and
 * installs the content, and then builds scenes and looks objects up by name. Files that matter at
 * installation must be written before Loaded is made.
 */
#include "probe.h"

#include <png.h>

#include <unistd.h>
#include <cstdio>

namespace engine::content::testing {

void Other::reflect(TypeBuilder<Other>& t) {
  t.field("value", &Other::value);
}

// The names given here are the keys used in scene and template files. "secret" is private, so data
// that sets it is refused, and "awakeCalls" is exposed through a getter only.
void Probe::reflect(TypeBuilder<Probe>& t) {
  t.field("speed", &Probe::speed)
      .field("count", &Probe::count)
      .field("small", &Probe::small)
      .field("label", &Probe::label)
      .field("flag", &Probe::flag)
      .field("offset", &Probe::offset)
      .field("tint", &Probe::tint)
      .field("target", &Probe::target)
      .field("thing", &Probe::thing)
      .field("peer", &Probe::peer)
      .field("peers", &Probe::peers)
      .field("other", &Probe::other)
      .field("spawn", &Probe::spawn)
      .field("icon", &Probe::icon)
      .field("bindings", &Probe::bindings)
      .field("secret", &Probe::secret, Access::Private)
      .property("awakeCalls", [](const Probe& p) { return p.awakeCalls; })
      .validate([](const Probe& p, const Problems& report) {
        // Written as a negation so that NaN is refused along with zero and negative numbers. The
        // default of 1 passes.
        if (!(p.speed > 0)) report("speed", "must be positive");
        if (p.label == "bad") report("", "label \"bad\" is refused");
      });
}

// Shape has no fields, but it must be registered so that its name is known and can be refused as
// abstract rather than unknown.
void Shape::reflect(TypeBuilder<Shape>&) {}

void registerProbeTypes() {
  registerType<Other>();
  registerType<Probe>();
  registerType<Shape>();
}

namespace {
std::atomic<int> counter{0};
}

ContentDir::ContentDir() {
  // The process id keeps test programs running side by side apart, and the counter separates
  // folders within one process. A folder left by an earlier process with the same id is cleared
  // first.
  dir_ = std::filesystem::temp_directory_path() /
         ("shamble-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_ / "scenes");
  std::filesystem::create_directories(dir_ / "templates");
  write("build.json", R"({"scenes": []})");
}

ContentDir::~ContentDir() {
  std::error_code ec;
  // The overload with an error code reports failure without throwing, which matters in a
  // destructor.
  std::filesystem::remove_all(dir_, ec);
}

void ContentDir::write(const std::string& relative, const std::string& text) const {
  std::filesystem::path p = dir_ / relative;
  std::filesystem::create_directories(p.parent_path());
  // Opening the stream empties an existing file, so a test can replace one written earlier. The
  // temporary stream closes at the end of the statement, so the text is on disk when this returns.
  std::ofstream(p, std::ios::binary) << text;
}

void ContentDir::writePicture(const std::string& name) const {
  std::filesystem::create_directories(dir_ / "pictures");
  std::string file = (dir_ / "pictures" / (name + ".png")).string();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 3;
  image.format = PNG_FORMAT_RGBA;
  unsigned char pixels[2 * 3 * 4] = {};
  // A row stride of 0 lets libpng work it out from the width and format. A failed assertion
  // returns from this function only; the calling test goes on.
  ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, pixels, 0, nullptr));
}

Loaded::Loaded(const ContentDir& dir) : app(AppConfig{}) {
  registerProbeTypes();
  // Assigned in the body because installProblems is declared after content and would not yet be
  // constructed in the initializer list.
  content = install(app, dir.path(), installProblems);
}

ProblemList Loaded::build(const std::string& name, bool validate) {
  ProblemList p;
  // The batch makes the objects wake together once the whole scene is built. Failure shows only in
  // the returned list, as the result of buildScene is not passed on.
  world().beginBatch();
  content->buildScene(world(), name, p, BuildOptions{validate});
  world().endBatch();
  return p;
}

SceneObject* Loaded::object(const std::string& name) {
  SceneObject* found = nullptr;
  world().forEachObject([&](SceneObject& o) {
    // The walk goes on after a match, so the check on found is what keeps the first one. Inactive
    // objects are found too, and null means there is none.
    if (!found && o.name() == name) found = &o;
  });
  return found;
}

std::vector<std::string> lines(const ProblemList& p) {
  std::vector<std::string> out;
  for (const Problem& x : p.all()) out.push_back(x.format());
  return out;
}

}  // namespace engine::content::testing
