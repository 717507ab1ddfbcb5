// Scenes that set engine components wrongly, checked with every module's declarations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <fstream>

#include "app/host/host.h"
#include "engine/content/content_check.h"
#include "engine/picture/png_read.h"
#include "engine/visual/model.h"

namespace {

using ::testing::HasSubstr;

// Each row of a table puts one wrongly set component into the scene of a temporary content folder,
// and the first problem the checker reports for it must name the place and the reason. The other
// two tests use the same folder: one shows that a well-formed model passes the check and loads
// with its geometry placed, the other that loading a faulty scene fails with the checker's
// message. The folder holds the scene, the build list and four small models, so a test writes its
// scene first and then makes an app on that folder.
struct Case {
  // Goes into the trace that is printed with a failed check, so a failure tells which row it came
  // from.
  const char* what;
  const char* object;  // one object of the scene
  const char* place;   // the problem's start: "scenes/S.json: A: BoxCollider.size"
  const char* reason;  // what the reason says (in part: the engine modules word their own)
};

const Case kCases[] = {
    {"box size of the wrong type", R"({"name": "A", "components": [{"type": "BoxCollider", "size": "big"}]})",
     "scenes/S.json: A: BoxCollider.size", "expected [x, y, z]"},
    {"negative box size", R"({"name": "A", "components": [{"type": "BoxCollider", "size": [-1, 1, 1]}]})",
     "scenes/S.json: A: BoxCollider.size", "must not be negative"},
    {"collider's inherited field",
     R"({"name": "A", "components": [{"type": "SphereCollider", "isTrigger": "yes"}]})",
     "scenes/S.json: A: SphereCollider.isTrigger", "expected a boolean"},
    {"capsule direction", R"({"name": "A", "components": [{"type": "CapsuleCollider", "direction": 3}]})",
     "scenes/S.json: A: CapsuleCollider.direction", "must be 0 (x), 1 (y) or 2 (z)"},
    {"massless body", R"({"name": "A", "components": [{"type": "Rigidbody", "mass": 0}]})",
     "scenes/S.json: A: Rigidbody.mass", "must be above 0"},
    {"body's private state", R"({"name": "A", "components": [{"type": "Rigidbody", "velocity": [1, 0, 0]}]})",
     "scenes/S.json: A: Rigidbody.velocity", "not a designer-set field"},
    {"agent without size", R"({"name": "A", "components": [{"type": "NavMeshAgent", "radius": 0}]})",
     "scenes/S.json: A: NavMeshAgent.radius", "must be positive"},
    {"agent's unknown field",
     R"({"name": "A", "components": [{"type": "NavMeshAgent", "destination": [1, 0, 0]}]})",
     "scenes/S.json: A: NavMeshAgent.destination", "not a designer-set field"},
    {"camera angle of the wrong type",
     R"({"name": "A", "components": [{"type": "Camera", "fieldOfView": "wide"}]})",
     "scenes/S.json: A: Camera.fieldOfView", "expected a number"},
    {"unknown light type", R"({"name": "A", "components": [{"type": "Light", "lightType": "sun"}]})",
     "scenes/S.json: A: Light.lightType", "sun"},
    {"unknown mesh shape", R"({"name": "A", "components": [{"type": "MeshRenderer", "shape": "cone"}]})",
     "scenes/S.json: A: MeshRenderer.shape", "cone"},
    {"missing controller",
     R"({"name": "A", "components": [{"type": "Animator", "controller": {"controller": "Nope"}}]})",
     "scenes/S.json: A: Animator.controller", "controllers/Nope.json"},
    {"missing clip", R"({"name": "A", "components": [{"type": "AudioSource", "clip": {"clip": "nope"}}]})",
     "scenes/S.json: A: AudioSource.clip", "sounds/nope.ogg"},
    {"sound fading out before it fades in",
     R"({"name": "A", "components": [{"type": "AudioSource", "minDistance": 20, "maxDistance": 5}]})",
     "scenes/S.json: A: AudioSource.maxDistance", "must not be below minDistance"},
    {"sound priority out of range",
     R"({"name": "A", "components": [{"type": "AudioSource", "priority": 300}]})",
     "scenes/S.json: A: AudioSource.priority", "must lie in [0, 256]"},
    {"clip where a sprite goes",
     R"({"name": "A", "components": [{"type": "Image", "sprite": {"clip": "x"}}]})",
     "scenes/S.json: A: Image.sprite", "expected a sprite, got a clip"},
    {"missing model",
     R"({"name": "A", "components": [{"type": "MeshRenderer", "model": {"model": "Nope"}}]})",
     "scenes/S.json: A: MeshRenderer.model", "no model models/Nope.glb"},
    {"damaged model",
     R"({"name": "A", "components": [{"type": "MeshRenderer", "model": {"model": "Junk"}}]})",
     "scenes/S.json: A: MeshRenderer.model", "models/Junk.glb: not a glTF 2.0 model"},
    {"model whose indices run past its vertices",
     R"({"name": "A", "components": [{"type": "MeshRenderer", "model": {"model": "BadIndex"}}]})",
     "scenes/S.json: A: MeshRenderer.model", "models/BadIndex.gltf: indices: index 7 past the vertices"},
    {"picture larger than a phone takes",
     R"({"name": "A", "components": [{"type": "RawImage", "texture": {"texture": "Wide"}}]})",
     "scenes/S.json: A: RawImage.texture",
     "pictures/Wide.png: picture size 4097 x 2 is out of range (1 to 4096 pixels a side"},
    {"model with a picture larger than a phone takes",
     R"({"name": "A", "components": [{"type": "MeshRenderer", "model": {"model": "WidePainted"}}]})",
     "scenes/S.json: A: MeshRenderer.model", "picture 0: picture size 4097 x 2 is out of range"},
    {"model with a picture that is not a PNG",
     R"({"name": "A", "components": [{"type": "MeshRenderer", "model": {"model": "GifPainted"}}]})",
     "scenes/S.json: A: MeshRenderer.model", "picture 0: not a PNG picture"},
    {"model whose picture lies past the end of its buffer",
     R"({"name": "A", "components": [{"type": "MeshRenderer", "model": {"model": "OverPainted"}}]})",
     "scenes/S.json: A: MeshRenderer.model", "picture 0: its buffer view reaches past the end of its buffer"},
    {"model file reaching out of its folder",
     R"({"name": "A", "components": [{"type": "MeshRenderer", "model": {"model": "Outside"}}]})",
     "scenes/S.json: A: MeshRenderer.model", "outside the models folder"},
    {"model without the part",
     R"({"name": "A", "components": [{"type": "MeshRenderer", "model": {"model": "Figure"}, "part": "Tail"}]})",
     "scenes/S.json: A: MeshRenderer.part", "model \"Figure\" has no part \"Tail\" (it has Torso, Head)"},
    {"model without the material",
     R"({"name": "A", "components": [{"type": "MeshRenderer", "model": {"model": "Figure"}, "material": "Fur"}]})",
     "scenes/S.json: A: MeshRenderer.material", "has no material \"Fur\" (it has Skin)"},
    {"part without a model", R"({"name": "A", "components": [{"type": "MeshRenderer", "part": "Torso"}]})",
     "scenes/S.json: A: MeshRenderer.part", "no model"},
    {"button bound to nothing",
     R"({"name": "A", "components": [{"type": "Button", "onClick": [{"target": {"ref": "nope"}, "call": "Open"}]}]})",
     "scenes/S.json: A: Button.onClick", "no object with id \"nope\""},
};

class Folder {
 public:
  Folder() : dir_(std::filesystem::temp_directory_path() / ("shamble-fields-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_ / "scenes");
    std::ofstream(dir_ / "build.json") << R"({"scenes": ["S"]})";
    std::filesystem::create_directories(dir_ / "models");
    std::ofstream(dir_ / "models/Figure.gltf") << figure("");
    std::ofstream(dir_ / "models/BadIndex.gltf") << figure(R"(, "indices": 1)");
    std::ofstream(dir_ / "models/Outside.gltf")
        << R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 4, "uri": "../scenes/S.json"}]})";
    std::ofstream(dir_ / "models/Junk.glb") << "glTF but not really";
    std::filesystem::create_directories(dir_ / "pictures");
    writePng(dir_ / "pictures/Wide.png", 4097, 2);
    writePng(dir_ / "models/Wide.png", 4097, 2);
    std::ofstream(dir_ / "models/WidePainted.gltf") << painted("Wide.png");
    std::ofstream(dir_ / "models/Small.gif") << "GIF89a\x01\x00\x01\x00";
    std::ofstream(dir_ / "models/GifPainted.gltf") << painted("Small.gif");
    std::string over = painted("");
    over.replace(over.find(R"({"uri": ""})"), 11, R"({"bufferView": 2, "mimeType": "image/png"})");
    std::string views = R"({"buffer": 0, "byteOffset": 36, "byteLength": 6}])";
    over.replace(
        over.find(views), views.size(),
        R"({"buffer": 0, "byteOffset": 36, "byteLength": 6}, {"buffer": 0, "byteOffset": 40, "byteLength": 100000}])");
    std::ofstream(dir_ / "models/OverPainted.gltf") << over;
  }
  static void writePng(const std::filesystem::path& file, int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_GRAY;
    std::vector<unsigned char> pixels(std::size_t(width) * std::size_t(height), 128);
    ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr));
  }
  // The figure in a material with a picture from `picture` beside the model.
  static std::string painted(const std::string& picture) {
    std::string s = figure("");
    std::string plain =
        R"("materials": [{"name": "Skin", "pbrMetallicRoughness": {"baseColorFactor": [0.5, 0.6, 0.4, 1]}}],)";
    s.replace(s.find(plain), plain.size(),
              R"("materials": [{"name": "Skin", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
                 "textures": [{"source": 0}], "images": [{"uri": ")" +
                  picture + R"("}],)");
    return s;
  }
  // Two parts sharing a one-triangle mesh in one material; `indexed` adds to the primitive.
  static std::string figure(const std::string& indexed) {
    return R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0, 1]}], "scene": 0,
      "nodes": [{"name": "Torso", "mesh": 0}, {"name": "Head", "mesh": 0, "translation": [0, 2, 0]}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "material": 0)" +
           indexed + R"(}]}],
      "materials": [{"name": "Skin", "pbrMetallicRoughness": {"baseColorFactor": [0.5, 0.6, 0.4, 1]}}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
                    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}],
      "bufferViews": [{"buffer": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
      "buffers": [{"byteLength": 44, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAAAAAAAAgD8AAAAAAACAPwAAAAAAAAAAAAAHAAEAAAA="}]})";
  }
  ~Folder() { std::filesystem::remove_all(dir_); }
  void scene(const std::string& object) const {
    std::ofstream(dir_ / "scenes/S.json") << R"({"name": "S", "objects": [)" << object << "]}";
  }
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

TEST(EngineFields, EachFaultNamesItsComponentFieldAndReason) {
  // Declared ahead of the apps, so it is destroyed after them and the files outlast their readers.
  Folder folder;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    folder.scene(c.object);
    std::string error;
    // A new app for each row, so nothing loaded for one row's scene is left for the next. An
    // ASSERT that fails here ends the whole test, while the EXPECTs below let the remaining rows
    // run.
    auto app = app::host::makeApp(engine::AppConfig{}, folder.path(), &error);
    ASSERT_TRUE(app) << error;
    engine::content::ProblemList p =
        engine::content::checkScene(*engine::content::installed(app->world()), "S");
    ASSERT_GE(p.size(), 1u);  // the first is the fault; a component may add what it then lacks
    std::string line = p.all()[0].format();
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the line begins with the place. The added colon keeps a longer field name from passing:
    // "Rigidbody.mass" must be followed by ": must be above 0".
    EXPECT_EQ(line.rfind(std::string(c.place) + ": ", 0), 0u) << line;
    // The search covers the whole line, place included, so a row's reason needs words that its
    // place does not already contain.
    EXPECT_THAT(line, HasSubstr(c.reason));
  }
}

TEST(EngineFields, AModelsPartsStandWhereItsFilePlacesThem) {
  Folder folder;
  folder.scene(
      R"({"name": "A", "components": [{"type": "MeshRenderer", "model": {"model": "Figure"}, "part": "Head"}]})");
  std::string error;
  auto app = app::host::makeApp(engine::AppConfig{}, folder.path(), &error);
  ASSERT_TRUE(app) << error;
  // The counterpart of the table's "Tail" row: the same model with a part it does have brings no
  // problem.
  EXPECT_TRUE(engine::content::checkScene(*engine::content::installed(app->world()), "S").empty());
  auto model = app->assets().get<engine::Model>("Figure", &error);
  ASSERT_TRUE(model) << error;
  // One part for each node, though both nodes share one mesh.
  ASSERT_EQ(model->parts.size(), 2u);
  const engine::ModelPart* head = model->part("Head");
  ASSERT_TRUE(head);
  ASSERT_EQ(head->vertices.size(), 3u);
  // The triangle's highest y is 1 and Head is moved up by 2, so this vertex stands at 1 + 2 = 3.
  EXPECT_FLOAT_EQ(head->vertices[1].position.y, 3);          // the node's translation applied
  // The triangle lies flat in z = 0, so its normal runs along z; either direction is accepted.
  EXPECT_FLOAT_EQ(std::abs(head->vertices[0].normal.z), 1);  // flat normals made for a file without them
  ASSERT_EQ(head->surfaces.size(), 1u);
  // The surface holds an index into the model's materials; 0.6 is the second number of Skin's base
  // colour.
  EXPECT_FLOAT_EQ(model->materials[head->surfaces[0].material].baseColour.g, 0.6f);
}

TEST(EngineFields, AModelsPictureIsReadAsEveryPictureIs) {
  Folder folder;
  Folder::writePng(folder.path() / "models/Grey.png", 3, 2);
  std::ofstream(folder.path() / "models/GreyPainted.gltf") << Folder::painted("Grey.png");
  std::string error;
  auto app = app::host::makeApp(engine::AppConfig{}, folder.path(), &error);
  ASSERT_TRUE(app) << error;
  auto named = app->assets().get<engine::Model>("GreyPainted", &error);
  ASSERT_TRUE(named) << error;
  // A run's model holds the names its mesh renderers are checked against; the rest is read when drawn.
  EXPECT_EQ(named->partNames(), "Torso, Head");
  EXPECT_TRUE(named->images.empty());
  const engine::Model* model = named->whole(&error);
  ASSERT_TRUE(model) << error;
  EXPECT_EQ(model->partNames(), named->partNames());
  EXPECT_EQ(model->materialNames(), named->materialNames());
  ASSERT_EQ(model->images.size(), 1u);
  EXPECT_EQ(model->images[0].width, 3);
  EXPECT_EQ(model->images[0].height, 2);
  // Kept as the file holds it until it is drawn, then decoded as every picture is.
  EXPECT_TRUE(model->images[0].rgba.empty());
  engine::Result<engine::picture::Rgba> decoded = engine::picture::decodePng(model->images[0].png);
  ASSERT_TRUE(decoded) << decoded.error();
  std::vector<std::uint8_t> grey(24, 128);
  for (std::size_t alpha = 3; alpha < grey.size(); alpha += 4) grey[alpha] = 255;
  EXPECT_EQ(decoded->pixels, grey) << "grey, widened to opaque RGBA";
  EXPECT_EQ(model->materials[0].image, 0);
}

// A run reads a model's names from the members of its JSON that hold them, whatever stands around them.
TEST(EngineFields, ARunReadsAModelsNamesFromTheMembersThatHoldThem) {
  Folder folder;
  auto names = [&](const std::string& model, const std::string& text) {
    std::ofstream(folder.path() / ("models/" + model), std::ios::binary) << text;
    std::string error;
    auto app = app::host::makeApp(engine::AppConfig{}, folder.path(), &error);
    auto read = app->assets().get<engine::Model>(model.substr(0, model.find('.')), &error);
    return read ? read->partNames() + " / " + read->materialNames() : error;
  };
  // Brackets and quotes inside strings, members in any order, a name spelt with an escape; what the names
  // do not come from is not read (a fault there is found where the model is drawn).
  std::string tricky = Folder::figure("");
  tricky.replace(tricky.find(R"({"asset": )"), 10,
                 R"({"extras": {"note": "]} \" {[\\", "list": [[], {}, "}", 1,, 2]}, "asset": )");
  tricky.replace(tricky.find(R"("name": "Head")"), 14, R"("name": "He\u0061d")");
  EXPECT_EQ(names("Tricky.gltf", tricky), "Torso, Head / Skin");
  {
    std::string error;
    auto app = app::host::makeApp(engine::AppConfig{}, folder.path(), &error);
    auto read = app->assets().get<engine::Model>("Tricky", &error);
    ASSERT_TRUE(read) << error;
    EXPECT_FALSE(read->whole(&error));
    EXPECT_THAT(error, HasSubstr("models/Tricky.gltf: not a glTF 2.0 model"));
  }
  std::string escapedKey = Folder::figure("");
  escapedKey.replace(escapedKey.find(R"("materials")"), 11, R"("mat\u0065rials")");
  EXPECT_EQ(names("EscapedKey.gltf", escapedKey), "Torso, Head / Skin");
  // A binary model's names come from its JSON chunk; what follows it is read when the model is drawn.
  std::string json = Folder::figure("");
  json.resize((json.size() + 3) / 4 * 4, ' ');
  auto le32 = [](std::uint32_t v) {
    return std::string{char(v & 0xff), char(v >> 8 & 0xff), char(v >> 16 & 0xff), char(v >> 24 & 0xff)};
  };
  std::string glb = "glTF" + le32(2) + le32(std::uint32_t(20 + json.size() + 8)) +
                    le32(std::uint32_t(json.size())) + "JSON" + json + le32(0) + "BIN";
  EXPECT_EQ(names("Binary.glb", glb), "Torso, Head / Skin");
  EXPECT_EQ(names("Cut.glb", glb.substr(0, 40)), "models/Cut.glb: not a glTF 2.0 model");
  // Faults in the members the names come from, or in the document's shape, are the model's.
  std::string badNodes = Folder::figure("");
  badNodes.replace(badNodes.find(R"("nodes": [)"), 10, R"("nodes": [,)");
  EXPECT_EQ(names("BadNodes.gltf", badNodes), "models/BadNodes.gltf: not a glTF 2.0 model");
  std::string unclosed = Folder::figure("");
  unclosed.replace(unclosed.find(R"("accessors": [)"), 14, R"("accessors": [{]],)");
  EXPECT_EQ(names("Unclosed.gltf", unclosed), "models/Unclosed.gltf: not a glTF 2.0 model");
  EXPECT_EQ(names("Trailing.gltf", Folder::figure("") + " x"), "models/Trailing.gltf: not a glTF 2.0 model");
}

// Every shipped model's names, as a run reads them, are the names its whole file gives.
TEST(EngineFields, ShippedModelsNamesReadAsTheirWholeFilesGiveThem) {
  std::string error;
  auto app = app::host::makeApp(engine::AppConfig{}, SHAMBLE_SOURCE_CONTENT, &error);
  ASSERT_TRUE(app) << error;
  int models = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(SHAMBLE_SOURCE_CONTENT) / "models")) {
    if (entry.path().extension() != ".glb") continue;
    SCOPED_TRACE(entry.path().filename().string());
    auto named = app->assets().get<engine::Model>(entry.path().stem().string(), &error);
    ASSERT_TRUE(named) << error;
    const engine::Model* whole = named->whole(&error);
    ASSERT_TRUE(whole) << error;
    EXPECT_EQ(named->partNames(), whole->partNames());
    EXPECT_EQ(named->materialNames(), whole->materialNames());
    ++models;
  }
  EXPECT_GE(models, 10);
}

TEST(EngineFields, TheHostsRefuseAFaultySceneWithTheSameMessages) {
  Folder folder;
  // The same object as the table's massless body, so both ways in are held to one message.
  folder.scene(R"({"name": "A", "components": [{"type": "Rigidbody", "mass": 0}]})");
  std::string error;
  auto app = app::host::makeApp(engine::AppConfig{}, folder.path(), &error);
  ASSERT_TRUE(app) << error;
  EXPECT_FALSE(app->world().loadSceneNow("S", 0, &error));
  // Loading puts the content folder's full path in front; from "scenes/S.json" on, the text is
  // what the checker gives.
  EXPECT_EQ(error, (folder.path() / "scenes/S.json").string() + ": A: Rigidbody.mass: must be above 0");
  // A refused scene must leave no objects behind in the world.
  EXPECT_TRUE(app->world().roots().empty());
}

}  // namespace
