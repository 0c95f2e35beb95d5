// Models from glTF binaries: what the importer makes of a static and a skinned model in
// the engine's axes, the faults it names, the pose a clip gives, the library that reads
// models by name, and the clip state a model renderer shows.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "../../../fuzz/FuzzFiles.h"
#include "../../../fuzz/gltf_model/GltfModelFuzzInput.h"
#include "GltfWriter.h"
#include "engine/core/Runtime.h"
#include "engine/media/Animator.h"
#include "engine/media/GltfImporter.h"
#include "engine/media/ModelLibrary.h"
#include "engine/media/ModelPose.h"
#include "engine/media/ModelRenderer.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

using testsupport::GltfWriter;

// Import gets its bytes directly, so nothing is read from this path. It is the base that texture
// uris resolve against, and the start of each fault message.
const std::string kPath = "models/Test.glb";

// The callback stands for the asset folder and gives one answer for whatever texture is asked
// about. A fault is thrown as ModelError, so a test that expects none fails by itself.
Model Import(GltfWriter& writer, bool texturesExist = true) {
  return GltfImporter::Import(writer.Bytes(), kPath, [texturesExist](const std::string&) { return texturesExist; });
}

void ExpectNear(glm::vec3 found, glm::vec3 expected) {
  EXPECT_NEAR(glm::distance(found, expected), 0.0f, 1e-4f) << "found " << found.x << "," << found.y << "," << found.z << ", expected "
                                                          << expected.x << "," << expected.y << "," << expected.z;
}

// A crate body with a lid on top, in two materials, and a muzzle point ahead of it.
GltfWriter Crate() {
  // The order of calls fixes the indices that later tests rely on: Body is node 0, Lid 1 and
  // Muzzle 2; Red is material 0 and Wood 1.
  GltfWriter writer;
  int red = writer.Material("Red", {1, 0, 0, 1});
  int wood = writer.Material("Wood", {1, 1, 1, 1}, "../textures/crate.png");
  int body = writer.Node("Body", {1, 0, 0}, writer.Quad("Side", 1, red));
  // The lid hangs from the body, so its place adds up to (1, 1, 0) in the file. A quad of size 1
  // reaches 0.5 each way, which puts the lid's y between 0.5 and 1.5.
  writer.Node("Lid", {0, 1, 0}, writer.Quad("Top", 1, wood), body);
  writer.Node("Muzzle", {0, 0, 2}, -1, body);
  return writer;
}

TEST(GltfImporterTest, AStaticModelComesInMirroredAsOneMeshWithARunPerMaterial) {
  GltfWriter writer = Crate();
  Model model = Import(writer);
  ASSERT_EQ(model.meshes.size(), 1u);
  ASSERT_EQ(model.parts.size(), 1u);
  EXPECT_EQ(model.parts[0].node, -1);  // merged into the model's space
  // Two nodes with a mesh each became one mesh, in which each material keeps its own primitive.
  // Two quads of two triangles make the 4 counted below.
  ASSERT_EQ(model.meshes[0].primitives.size(), 2u);
  EXPECT_EQ(model.materials[1].baseColorTexture, "textures/crate.png");
  EXPECT_EQ(model.triangleCount(), 4);
  // The file's +X is the engine's -X: the body 1 m along it now spans -1.5 to -0.5.
  ExpectNear(model.boundsMin, {-1.5f, -0.5f, 0});
  ExpectNear(model.boundsMax, {-0.5f, 1.5f, 0});
  // Column 3 of the matrix is the translation. The muzzle is at (1, 0, 0) + (0, 0, 2) in the file,
  // and mirroring turns (1, 0, 2) into (-1, 0, 2).
  ExpectNear(glm::vec3(model.RestMatrix(model.FindNode("Muzzle"))[3]), {-1, 0, 2});
  EXPECT_EQ(model.FindNode("Barrel"), -1);
  // Faces wind as the engine's built-in shapes do: the winding's normal points against
  // the vertices' normals.
  const ModelMesh& mesh = model.meshes[0];
  // Three indices make a triangle. The cross product of its two edges from the first corner points
  // by the winding, so a negative dot product with the normal means that they oppose each other.
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const ModelVertex& a = mesh.vertices[mesh.indices[i]];
    glm::vec3 winding = glm::cross(mesh.vertices[mesh.indices[i + 1]].position - a.position, mesh.vertices[mesh.indices[i + 2]].position - a.position);
    EXPECT_LT(glm::dot(winding, a.normal), 0) << "triangle " << i / 3;
    EXPECT_NEAR(glm::length(glm::vec3(a.tangent)), 1.0f, 1e-4f);  // made from the uvs
  }
}

// A leg of two joints: the hip at 1 m, the knee below it; two vertices follow each.
GltfWriter Leg(int jointOfLowerVertices = 1, bool weights = true) {
  // Hip is node 0, Knee 1 and Body 2, an order that the joint tests rely on when they reach for
  // nodes by number.
  GltfWriter writer;
  int hip = writer.Node("Hip", {0, 1, 0});
  int knee = writer.Node("Knee", {0, -0.5f, 0}, -1, hip);
  int positions = writer.Floats({0, 1, 0, 0.1f, 1, 0, 0, 0.5f, 0, 0.1f, 0.5f, 0}, "VEC3");
  nlohmann::json attributes = {{"POSITION", positions}};
  if (weights) {
    auto lower = static_cast<std::uint8_t>(jointOfLowerVertices);
    // Four joint numbers go with each vertex, and they count within the skin's list, not among the
    // nodes. With the default 1 the lower two vertices follow the knee; a 5 names a joint the skin
    // does not have.
    attributes["JOINTS_0"] = writer.Joints({0, 0, 0, 0, 0, 0, 0, 0, lower, 0, 0, 0, lower, 0, 0, 0});
    attributes["WEIGHTS_0"] = writer.Floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
  }
  int mesh = writer.Mesh("Leg", attributes, writer.Indices({0, 2, 1, 1, 2, 3}), -1);
  int body = writer.Node("Body", {0, 0, 0}, mesh);
  // The writer's Node takes no skin, so it is added to the JSON afterwards. The bind places are in
  // the model's space: the knee is given at 0.5, its own -0.5 added to the hip's 1.
  writer.json()["nodes"][static_cast<size_t>(body)]["skin"] = writer.Skin({hip, knee}, {{0, 1, 0}, {0, 0.5f, 0}});
  // Bend: the knee turns a quarter about the file's Z in a second; Still holds it straight.
  float s = std::sin(glm::quarter_pi<float>()), c = std::cos(glm::quarter_pi<float>());
  // Rotations are quaternions in x, y, z, w order and hold the sine and cosine of half the angle,
  // so a quarter turn is written with those of an eighth.
  writer.Clip("Bend", knee, "rotation", {0, 1}, {0, 0, 0, 1, 0, 0, s, c});
  writer.Clip("Still", knee, "rotation", {0, 1}, {0, 0, 0, 1, 0, 0, 0, 1});
  return writer;
}

// Does on the CPU what skinning does to a vertex: the joints' matrices are summed by weight and
// the sum is applied once. The sum must start from a zero matrix, not the identity. Weights are
// bytes, so 255 counts as 1.
glm::vec3 Skinned(const std::vector<glm::mat4>& joints, const ModelVertex& vertex) {
  glm::mat4 matrix(0);
  for (int i = 0; i < 4; ++i) matrix += joints[vertex.joints[i]] * (static_cast<float>(vertex.weights[i]) / 255.0f);
  return glm::vec3(matrix * glm::vec4(vertex.position, 1));
}

TEST(GltfImporterTest, ASkinnedModelKeepsItsJointsAndItsClipsBendThem) {
  GltfWriter writer = Leg();
  Model model = Import(writer);
  ASSERT_TRUE(model.skin.has_value());
  EXPECT_EQ(model.skin->joints.size(), 2u);
  ASSERT_EQ(model.parts.size(), 1u);
  EXPECT_TRUE(model.meshes[0].skinned);
  ASSERT_NE(model.FindClip("Bend"), nullptr);
  EXPECT_FLOAT_EQ(model.FindClip("Bend")->duration, 1.0f);
  const ModelVertex& foot = model.meshes[0].vertices[3];  // (0.1, 0.5, 0) in the file, on the knee
  EXPECT_EQ(foot.joints[0], 1);
  EXPECT_EQ(foot.weights[0], 255);

  // Evaluate must come first: it fills the nodes' matrices, from which Skin then makes the joints'
  // matrices. With no layers the model takes its rest pose.
  ModelPose pose;
  std::vector<glm::mat4> nodes, joints;
  pose.Evaluate(model, {}, nodes);
  ModelPose::Skin(model, nodes, joints);
  ExpectNear(Skinned(joints, foot), {-0.1f, 0.5f, 0});  // at rest: where it was bound

  // Bent a quarter turn about the knee: the file's (0.1, 0) from the knee turns to (0, 0.1).
  ClipLayer bent{model.FindClip("Bend"), 1, false, 1};
  // Time 1 is the clip's last key, the full quarter turn, and the layer has all the weight. The
  // foot goes from 0.1 beside the knee to 0.1 above it, so its height is 0.5 + 0.1 = 0.6 and its x
  // is 0, mirrored or not.
  pose.Evaluate(model, {&bent, 1}, nodes);
  ModelPose::Skin(model, nodes, joints);
  ExpectNear(Skinned(joints, foot), {0, 0.6f, 0});
  ExpectNear(Skinned(joints, model.meshes[0].vertices[1]), {-0.1f, 1, 0});  // the hip's vertex stays

  // Half way between bent and straight: an eighth of a turn.
  ClipLayer blend[2] = {{model.FindClip("Bend"), 1, false, 0.5f}, {model.FindClip("Still"), 1, false, 0.5f}};
  pose.Evaluate(model, blend, nodes);
  ModelPose::Skin(model, nodes, joints);
  float r = 0.1f * std::cos(glm::quarter_pi<float>());
  ExpectNear(Skinned(joints, foot), {-r, 0.5f + r, 0});

  // Looping wraps past the end; a clip that does not loop holds its last pose.
  ClipLayer looped{model.FindClip("Bend"), 2.5f, true, 1}, half{model.FindClip("Bend"), 0.5f, true, 1};
  std::vector<glm::mat4> wrapped;
  pose.Evaluate(model, {&looped, 1}, wrapped);
  pose.Evaluate(model, {&half, 1}, nodes);
  // A point a metre below the knee is compared, since the knee's own origin stays put however far
  // it turns and would show nothing.
  ExpectNear(glm::vec3(wrapped[1] * glm::vec4(0, -1, 0, 1)), glm::vec3(nodes[1] * glm::vec4(0, -1, 0, 1)));
}

TEST(GltfImporterTest, FaultsNameTheFileAndWhatIsWrong) {
  // The bytes come from a function, so each file is built only when its turn comes, inside the
  // trace and the try. The last member is a piece of the message, not the whole of it.
  struct Case {
    const char* name;
    std::function<std::string()> bytes;
    bool texturesExist;
    const char* says;
  };
  auto tooManyJoints = [] {
    GltfWriter writer = Leg();
    std::vector<int> joints;
    std::vector<std::vector<float>> at;
    for (int i = 0; i < 25; ++i) {
      joints.push_back(writer.Node("Bone" + std::to_string(i)));
      at.push_back({0, 0, 0});
    }
    // Node 2 is Leg's Body. Its skin is swapped for one of 25 joints, one more than the 24
    // allowed; the first skin stays in the file, but the node no longer names it.
    writer.json()["nodes"][2]["skin"] = writer.Skin(joints, at);
    return writer.Bytes();
  };
  // The cases using this say that every texture exists, so a refusal must come from the uri itself
  // and not from a missing file.
  auto withUri = [](const char* uri) {
    GltfWriter writer;
    writer.Node("Box", {0, 0, 0}, writer.Quad("Box", 1, writer.Material("Paint", {1, 1, 1, 1}, uri)));
    return writer.Bytes();
  };
  auto indexPastTheEnd = [] {
    GltfWriter writer;
    int positions = writer.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3");
    writer.Node("Bad", {0, 0, 0}, writer.Mesh("Bad", {{"POSITION", positions}}, writer.Indices({0, 1, 9}), -1));
    return writer.Bytes();
  };
  auto deepExtras = [] {
    GltfWriter writer = Crate();
    nlohmann::json nested = nlohmann::json::array();
    // Each pass wraps the array in one more, which gives 301 levels with the empty one at the
    // core. The crate around it is sound, so the depth alone is at fault.
    for (int i = 0; i < 300; ++i) nested = nlohmann::json::array({nested});
    writer.json()["extras"] = nested;
    return writer.Bytes();
  };
  // Node 1 is the crate's Lid, the name the expected messages give. A number such as 1e39 fits the
  // JSON's double but is too large for a float.
  auto withNode = [](const char* key, nlohmann::json value) {
    GltfWriter writer = Crate();
    writer.json()["nodes"][1][key] = value;
    return writer.Bytes();
  };
  // Scales multiply down the chain while each link alone stays in range. With 3 links at 1000,
  // Link0 lies at 100 and Link1 at 100 + 1000 * 100 = 100100, just past the limit. With 300 links
  // at scale 1 the end lies at 30000, so only the depth is refused.
  auto chain = [](int length, float scale) {
    GltfWriter writer;
    int parent = -1;
    for (int i = 0; i < length; ++i) {
      parent = writer.Node("Link" + std::to_string(i), {0, 100, 0}, -1, parent);
      writer.json()["nodes"][static_cast<size_t>(parent)]["scale"] = {scale, scale, scale};
    }
    return writer.Bytes();
  };
  auto farVertex = [] {
    GltfWriter writer;
    int positions = writer.Floats({0, 0, 0, 1e6f, 0, 0, 0, 1, 0}, "VEC3");
    writer.Node("Far", {0, 0, 0}, writer.Mesh("Far", {{"POSITION", positions}}, -1, -1));
    return writer.Bytes();
  };
  // The index fault is only a means of getting the mesh's name into a message, where the line
  // break must come out as a question mark.
  auto brokenName = [] {
    GltfWriter writer;
    int positions = writer.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3");
    writer.Node("Bad", {0, 0, 0}, writer.Mesh("Line\nbreak", {{"POSITION", positions}}, writer.Indices({0, 1, 9}), -1));
    return writer.Bytes();
  };
  const Case cases[] = {
      {"truncated", [] { std::string whole = Crate().Bytes(); return whole.substr(0, whole.size() - 40); }, true, "cannot be read"},
      {"not a glb", [] { return std::string("{\"asset\": {\"version\": \"2.0\"}}"); }, true, "not a glTF binary"},
      {"missing texture", [] { return Crate().Bytes(); }, false, "texture uri \"../textures/crate.png\": no such file textures/crate.png"},
      {"uri leaving the folder", [&] { return withUri("../../../etc/passwd"); }, true, "leaves the asset folder"},
      {"absolute uri", [&] { return withUri("/tmp/paint.png"); }, true, "leaves the asset folder"},
      {"too many joints", tooManyJoints, true, "bad skeleton: 25 joints, at most 24"},
      {"joint past the skin", [] { return Leg(5).Bytes(); }, true, "bad skeleton: mesh \"Leg\" vertex 2 names joint 5 of 2"},
      {"skin without weights", [] { return Leg(1, false).Bytes(); }, true, "bad skeleton: mesh \"Leg\" is skinned but has no JOINTS_0 and WEIGHTS_0"},
      {"index past the vertices", indexPastTheEnd, true, "mesh \"Bad\": index 9 past its 3 vertices"},
      // Hostile numbers and shapes: each refused where it is, before it overflows anything.
      {"nesting too deep", deepExtras, true, "/0/0: expected at most 256 levels of nesting"},
      {"a name of control bytes", brokenName, true, "mesh \"Line?break\": index 9"},
      {"vertex beyond range", farVertex, true, "mesh \"Far\" vertex 1: a value outside -100000 to 100000, or not a number"},
      {"translation beyond range", [&] { return withNode("translation", {0, 1e39, 0}); }, true, "node \"Lid\": a value outside -100000 to 100000"},
      {"colour beyond range", [] {
         GltfWriter writer = Crate();
         writer.json()["materials"][0]["pbrMetallicRoughness"]["baseColorFactor"] = {1e39, 0, 0, 1};
         return writer.Bytes();
       }, true, "material \"Red\": a value outside -100000 to 100000"},
      {"rotation of nothing", [&] { return withNode("rotation", {0, 0, 0, 0}); }, true, "node \"Lid\": its rotation is not a rotation"},
      {"products beyond range", [&] { return chain(3, 1000); }, true, "node \"Link1\" lies beyond 100000 of the origin"},
      {"tree too deep", [&] { return chain(300, 1); }, true, "the node tree is deeper than 256 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // Reaching the line after this one means that the import accepted the file. An exception of
      // another type is not caught below, so it fails the test rather than passing for a named
      // fault.
      GltfImporter::Import(c.bytes(), kPath, [&c](const std::string&) { return c.texturesExist; });
      ADD_FAILURE() << "no fault found";
    } catch (const ModelError& error) {
      std::string message = error.what();
      // The message must begin with the model's path, so that a log line tells which file to mend.
      EXPECT_EQ(message.rfind(kPath + ": ", 0), 0u) << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
      EXPECT_TRUE(fuzzfiles::IsPlainMessage(message)) << message;
    }
  }
}

// Scaled to nothing, a static part has no directions to turn into the model's space: its
// vertices keep their own rather than become not-a-number.
TEST(GltfImporterTest, APartScaledToNothingKeepsItsNormals) {
  GltfWriter writer = Crate();
  // Node 1 is the lid, whose four corners all fall on one point. Normalising a direction of zero
  // length would divide zero by zero, and the length checks below fail for not-a-number.
  writer.json()["nodes"][1]["scale"] = {0, 0, 0};
  Model model = Import(writer);
  ASSERT_EQ(model.meshes.size(), 1u);
  for (const ModelVertex& vertex : model.meshes[0].vertices) {
    EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(glm::vec3(vertex.tangent)), 1.0f, 1e-4f);
  }
}

// The fuzz target's seeds (models of the game's own) import, and every saved find now
// ends in a sound model or a plain fault.
TEST(GltfImporterTest, FuzzSeedsImportAndSavedFindsEndCleanly) {
  // With no seeds the loop below would pass without having tested anything.
  ASSERT_FALSE(fuzzfiles::Seeds("gltf_model").empty());
  for (const auto& seed : fuzzfiles::Seeds("gltf_model")) {
    fuzzgltf::Outcome outcome = fuzzgltf::RunGltfModelFuzzInput(fuzzfiles::ReadFile(seed));
    EXPECT_TRUE(outcome.model.has_value() && outcome.sound) << seed << ": " << outcome.error;
  }
  // Finds are held to less than seeds: a refusal is a good end too, provided that its message is
  // plain, while a seed must give a model.
  for (const auto& find : fuzzfiles::Finds("gltf_model")) {
    fuzzgltf::Outcome outcome = fuzzgltf::RunGltfModelFuzzInput(fuzzfiles::ReadFile(find));
    EXPECT_TRUE(outcome.sound) << find;
    EXPECT_TRUE(outcome.model || fuzzfiles::IsPlainMessage(outcome.error)) << find << ": " << outcome.error;
  }
}

TEST(GltfImporterTest, UrisResolveInsideTheAssetFolderOnly) {
  // A uri is taken from the model's own folder, so one step up from models/ is the asset folder
  // itself, still inside.
  EXPECT_EQ(GltfImporter::ResolveUri("models/Crate.glb", "../textures/crate.png"), "textures/crate.png");
  EXPECT_EQ(GltfImporter::ResolveUri("models/props/Crate.glb", "./wood.png"), "models/props/wood.png");
  // An empty result is the refusal. The list covers climbing past the top, an absolute path, a
  // scheme, backslashes, dots hidden by percent signs, and no uri at all.
  for (const char* outside : {"../../crate.png", "/textures/crate.png", "file:///etc/passwd", "..\\textures\\crate.png", "%2e%2e/crate.png", ""})
    EXPECT_EQ(GltfImporter::ResolveUri("models/Crate.glb", outside), "") << outside;
}

TEST(ModelLibraryTest, ModelsLoadOnceByNameAndAFaultIsReportedOnce) {
  testing::Harness harness;
  harness.AddAsset("models/Crate.glb", Crate().Bytes());
  // The crate's material names this texture, so it has to exist for the model to load. Text is
  // enough, as loading the model does not need a real picture.
  harness.AddAsset("textures/crate.png", "(a picture)");
  ModelLibrary& library = ModelLibrary::Current();
  std::shared_ptr<const Model> crate = library.Find("Crate");
  ASSERT_NE(crate, nullptr);
  // The same pointer comes back, so the second call shares the loaded model instead of reading it
  // again.
  EXPECT_EQ(library.Find("Crate"), crate);
  EXPECT_EQ(crate->file, "models/Crate.glb");

  EXPECT_EQ(library.Find("Tank"), nullptr);
  EXPECT_EQ(library.Find("Tank"), nullptr);
  EXPECT_EQ(harness.CountLogLines("models/Tank.glb: no such file (model \"Tank\")"), 1u);
  // Load throws where Find gives null, even though the failure has already been reported.
  EXPECT_THROW(library.Load("Tank"), ModelError);
  EXPECT_EQ(library.Find("../prefabs/Player"), nullptr);
  EXPECT_TRUE(harness.LogContains("model \"../prefabs/Player\" is not a valid asset name"));
}

TEST(ModelRendererTest, ItShowsTheAnimatorsStateBlendingFromTheOneBefore) {
  testing::Harness harness({.frameSeconds = 0.05});
  ASSERT_TRUE(harness.LoadSceneFromString(R"({"objects": [{"id": 1, "name": "Soldier", "components": [
    {"type": "ModelRenderer", "fields": {"model": "Rifleman"}},
    {"type": "Animator", "fields": {"states": [{"name": "Idle"}, {"name": "Walk"}, {"name": "Death", "length": 1, "loop": false}],
      "transitions": [{"from": "Idle", "to": "Walk", "float": "Speed", "above": 0.5, "duration": 0.2},
                      {"from": "Walk", "to": "Idle", "float": "Speed", "below": 0.5, "duration": 0}]}}]}]})"))
      << harness.sceneError();
  auto* renderer = harness.FindObject("Soldier")->GetComponent<ModelRenderer>();
  auto* animator = harness.FindObject("Soldier")->GetComponent<Animator>();
  // Four steps of 0.05 s make the 0.2 s shown. Speed has not been set, so the transition to Walk
  // is not taken yet.
  harness.Step(4);
  ModelRenderer::Playback shown = renderer->playback();
  EXPECT_EQ(shown.clip, "Idle");
  EXPECT_NEAR(shown.time, 0.2f, 1e-5f);
  EXPECT_TRUE(shown.fromClip.empty());
  EXPECT_EQ(shown.blend, 1.0f);

  animator->SetFloat("Speed", 2);
  harness.Step();  // the transition: Walk starts, Idle blends out over 0.2 s
  // The step that takes the transition starts the blend at 0; two more add 0.1 s of its 0.2 s,
  // hence 0.5. Idle had reached 0.25 s by then and runs on to 0.35 s.
  harness.Step(2);
  shown = renderer->playback();
  EXPECT_EQ(shown.clip, "Walk");
  EXPECT_EQ(shown.fromClip, "Idle");
  EXPECT_NEAR(shown.blend, 0.5f, 1e-4f);
  EXPECT_NEAR(shown.fromTime, 0.25f + 0.1f, 1e-4f);  // Idle plays on while it fades
  // Four steps after the transition the whole 0.2 s has passed, so the clip faded from is dropped.
  harness.Step(2);
  EXPECT_TRUE(renderer->playback().fromClip.empty());

  animator->SetFloat("Speed", 0);
  harness.Step();
  EXPECT_EQ(renderer->playback().clip, "Idle");
  EXPECT_TRUE(renderer->playback().fromClip.empty()) << "Play and an instant transition do not blend";
  // Play goes to Death directly, with no transition leading there. Thirty steps are 1.5 s, past
  // the state's length of 1 s.
  animator->Play("Death");
  harness.Step(30);
  EXPECT_FALSE(renderer->playback().loop);

  // A limit without the float it applies to is refused when the scene loads, and the error names
  // the keys that belong together.
  EXPECT_FALSE(harness.LoadSceneFromString(R"({"objects": [{"id": 1, "name": "Soldier", "components": [
    {"type": "Animator", "fields": {"transitions": [{"to": "Walk", "above": 0.5}]}}]}]})"));
  EXPECT_NE(harness.sceneError().find("\"float\" together with \"above\" or \"below\""), std::string::npos) << harness.sceneError();
}

}  // namespace
}  // namespace engine
