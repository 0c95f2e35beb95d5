/*
 * Turns the bytes of a .glb into the engine's Model: nodes, materials, at most one skin, meshes
 * and clips, mirrored from glTF's right-handed axes by negating X. Import checks the container and
 * its JSON text, lets tinygltf parse it with file access and image decoding switched off, then
 * hands the result to an Importer whose Run builds the model in a fixed order. The stages share
 * the node maps that CollectNodes fills and the Model under construction, so a later stage relies
 * on what an earlier one stored. Accessor data is read through a bounds-checked View, and a fault
 * ends the import with a ModelError that begins with the file's path.
 */
#include "engine/media/GltfImporter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <map>
#include <set>

#include "engine/core/JsonTape.h"
#include "engine/media/TinyGltf.h"
#include "engine/scene/AssetFolder.h"
#include "engine/scene/SceneLoadError.h"

namespace engine {

namespace {

// --- The mirror from the file's right-handed axes to the engine's ------------------------

glm::vec3 Mirror(glm::vec3 v) { return {-v.x, v.y, v.z}; }
// A rotation seen in the mirror turns the other way about Y and Z.
glm::quat Mirror(glm::quat q) { return glm::quat(q.w, q.x, -q.y, -q.z); }
// Mirrors the space on both sides of the matrix, which negates row 0 and column 0; m[0][0] would
// be negated twice, so the loop starts at 1 and leaves it alone. A translation of 5 along X, held
// in m[3][0], becomes -5.
glm::mat4 Mirror(glm::mat4 m) {
  for (int i = 1; i < 4; ++i) {
    m[0][i] = -m[0][i];
    m[i][0] = -m[i][0];
  }
  return m;
}

// --- tinygltf without a file system: a .glb carries its buffer, textures are ours -------

bool NoFileExists(const std::string&, void*) { return false; }
std::string SamePath(const std::string& path, void*) { return path; }
// Returns false after adding its reason to tinygltf's error text; the line break at the end lets
// PlainLines part it from what follows.
bool NoRead(std::vector<unsigned char>*, std::string* error, const std::string& path, void*) {
  if (error != nullptr) *error += "refers to the outside file \"" + path + "\"; a .glb must carry its own buffer\n";
  return false;
}
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }
// Images are read by the renderer from their uri; embedded ones are refused later.
bool KeepImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) { return true; }

/// A name from the file as a message quotes it: short, without control bytes.
std::string Quoted(const std::string& name) {
  std::string quoted(1, '"');
  quoted += ShownKey(name);
  quoted += '"';
  return quoted;
}

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// The limit itself still passes, and NaN or infinity fails.
bool Within(glm::vec3 v, float limit) { return Finite(v) && glm::all(glm::lessThanEqual(glm::abs(v), glm::vec3(limit))); }

// Builds one Model from one parsed file. It keeps references to the parsed file, the path and the
// callback, so these must outlive it, and Run moves the model out, so an Importer serves for a
// single run.
class Importer {
 public:
  Importer(const tinygltf::Model& gltf, const std::string& path, const std::function<bool(const std::string&)>& textureExists)
      : gltf_(gltf), path_(path), textureExists_(textureExists) {
    model_.file = path;
  }

  // The order matters. Skin, meshes and clips look nodes up in the maps CollectNodes fills; meshes
  // check material indices against the list ReadMaterials made and joint indices against the skin.
  // Merging must know whether there is a skin or a clip, since it bakes node transforms that
  // either would need to move. Bounds come last, so they are measured on the meshes that are
  // returned.
  Model Run() {
    CollectNodes();
    ReadMaterials();
    ReadSkin();
    ReadMeshes();
    ReadClips();
    if (!model_.skin && model_.clips.empty()) MergeStaticMeshes();
    ComputeBounds();
    return std::move(model_);
  }

 private:
  // Marked noreturn because callers go on as if the tested condition held, with no return after
  // the call.
  [[noreturn]] void Fail(const std::string& what) const { throw ModelError(path_ + ": " + what); }
  static std::string Limit() { return std::to_string(static_cast<int>(GltfImporter::kMaxMagnitude)); }
  static std::string Beyond() { return "a value outside -" + Limit() + " to " + Limit() + ", or not a number"; }

  // --- Accessors ----------------------------------------------------------------------------

  struct View {
    // Points into a buffer owned by gltf_, with no promise of alignment, so multi-byte values are
    // copied out with memcpy.
    const unsigned char* data = nullptr;
    // Bytes from the start of one element to the start of the next; Access makes sure it is at
    // least an element's size.
    size_t stride = 0;
    size_t count = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;
  };

  // Follows accessor, buffer view and buffer, checking each index on the way, and returns a View
  // whose elements 0 to count - 1 lie inside the buffer. The type is not matched to a use here:
  // callers do that with Expect or a test of their own. The what argument names the data in
  // messages.
  View Access(int index, const std::string& what) const {
    if (index < 0 || static_cast<size_t>(index) >= gltf_.accessors.size()) Fail(what + ": no accessor " + std::to_string(index));
    const tinygltf::Accessor& accessor = gltf_.accessors[static_cast<size_t>(index)];
    if (accessor.sparse.isSparse) Fail(what + ": sparse accessors are not supported");
    if (accessor.bufferView < 0 || static_cast<size_t>(accessor.bufferView) >= gltf_.bufferViews.size())
      Fail(what + ": the accessor has no buffer view");
    const tinygltf::BufferView& bufferView = gltf_.bufferViews[static_cast<size_t>(accessor.bufferView)];
    if (bufferView.buffer < 0 || static_cast<size_t>(bufferView.buffer) >= gltf_.buffers.size()) Fail(what + ": the buffer view has no buffer");
    const tinygltf::Buffer& buffer = gltf_.buffers[static_cast<size_t>(bufferView.buffer)];
    int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type));
    int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
    if (components <= 0 || componentSize <= 0) Fail(what + ": the accessor's type is not one glTF knows");
    size_t element = static_cast<size_t>(components) * static_cast<size_t>(componentSize);
    // A byteStride of 0 means tightly packed: three floats then give a stride of 12. Anything
    // larger is interleaved data, where other attributes sit between the elements.
    size_t stride = bufferView.byteStride != 0 ? bufferView.byteStride : element;
    View view;
    view.count = accessor.count;
    view.stride = stride;
    view.componentType = accessor.componentType;
    view.components = components;
    view.normalized = accessor.normalized;
    // Since an element has at least one byte, this also keeps the stride from being 0 in the
    // division below.
    if (stride < element) Fail(what + ": the buffer view's stride is shorter than an element");
    // Within the view and the view within the buffer, counted so nothing overflows.
    size_t viewEnd = bufferView.byteOffset + bufferView.byteLength;
    // The first comparison catches a sum that wrapped around, which would otherwise look like a
    // small, valid end.
    if (viewEnd < bufferView.byteOffset || viewEnd > buffer.data.size()) Fail(what + ": the buffer view runs past the end of its buffer (a truncated file?)");
    // An empty accessor is not tested against its view, so its data pointer must not be read.
    if (view.count > 0) {
      // The first element needs span bytes, and each further one needs a stride. With a view of 48
      // bytes, offset 0, element and stride 12, (48 - 12) / 12 = 3 further elements fit, so a
      // count of 4 passes and 5 fails. The min keeps the subtraction from wrapping when span is
      // longer than the view, a case the second test then refuses.
      size_t span = accessor.byteOffset + element;
      if (view.count - 1 > (bufferView.byteLength - std::min(bufferView.byteLength, span)) / stride || span > bufferView.byteLength)
        Fail(what + ": the accessor runs past the end of its buffer view (a truncated file?)");
    }
    view.data = buffer.data.data() + bufferView.byteOffset + accessor.byteOffset;
    return view;
  }

  // Reads one number as a float. Normalized integers are divided by their type's largest value, so
  // an unsigned byte of 255 becomes 1.
  static float Component(const unsigned char* p, int type, bool normalized) {
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float value;
        std::memcpy(&value, p, sizeof value);
        // NaN and infinity become 0 here, so the range checks on values read through Element meet
        // finite numbers. Inverse bind matrices bypass this function and are tested raw.
        return std::isfinite(value) ? value : 0.0f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? static_cast<float>(*p) / 255.0f : static_cast<float>(*p);
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        auto value = static_cast<float>(static_cast<signed char>(*p));
        // Signed types reach one step further below zero than above it: -128 / 127 is about
        // -1.008, so the result is held at -1. The short case does the same for -32768.
        return normalized ? std::max(value / 127.0f, -1.0f) : value;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t value;
        std::memcpy(&value, p, sizeof value);
        return normalized ? static_cast<float>(value) / 65535.0f : static_cast<float>(value);
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        std::int16_t value;
        std::memcpy(&value, p, sizeof value);
        return normalized ? std::max(static_cast<float>(value) / 32767.0f, -1.0f) : static_cast<float>(value);
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t value;
        std::memcpy(&value, p, sizeof value);
        // A float holds whole numbers exactly up to 2^24, which is why vertex indices are read by
        // Index and not through here.
        return static_cast<float>(value);
      }
      default: return 0;
    }
  }

  /// Element i as up to four floats (missing components 0, a missing w 1).
  static glm::vec4 Element(const View& view, size_t i) {
    // The default w of 1 makes a COLOR_0 with three components opaque.
    glm::vec4 value(0, 0, 0, 1);
    const unsigned char* p = view.data + i * view.stride;
    int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(view.componentType));
    // Capped at four so that a matrix accessor cannot write past the vec4.
    for (int c = 0; c < std::min(view.components, 4); ++c) value[c] = Component(p + c * size, view.componentType, view.normalized);
    return value;
  }

  // Reads an index as an exact integer. The default branch takes four bytes, so the view must
  // first have passed an Expect that admits unsigned bytes, shorts and ints and nothing else.
  static std::uint32_t Index(const View& view, size_t i) {
    const unsigned char* p = view.data + i * view.stride;
    switch (view.componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *p;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t value;
        std::memcpy(&value, p, sizeof value);
        return value;
      }
      default: {
        std::uint32_t value;
        std::memcpy(&value, p, sizeof value);
        return value;
      }
    }
  }

  // Fails unless both the component count and the component type are among those listed. Element
  // and Index trust the view's type, so this has to come before them.
  void Expect(const View& view, const std::string& what, std::initializer_list<int> components, std::initializer_list<int> types) const {
    if (std::find(components.begin(), components.end(), view.components) == components.end() ||
        std::find(types.begin(), types.end(), view.componentType) == types.end())
      Fail(what + ": the accessor has the wrong type");
  }

  // --- Nodes --------------------------------------------------------------------------------

  void CollectNodes() {
    // The roots are those of the file's default scene, or of the first scene if the default is
    // unset or out of range. Nodes outside that scene are not imported.
    std::vector<int> roots;
    if (!gltf_.scenes.empty()) {
      size_t scene = gltf_.defaultScene >= 0 && static_cast<size_t>(gltf_.defaultScene) < gltf_.scenes.size() ? static_cast<size_t>(gltf_.defaultScene) : 0;
      roots = gltf_.scenes[scene].nodes;
    } else {
      // Without scenes, the nodes that are no other node's child are the roots. Child indices out
      // of range are skipped here, as they would index past the flags; AddNode refuses them when
      // it reaches the parent.
      std::vector<bool> child(gltf_.nodes.size(), false);
      for (const tinygltf::Node& node : gltf_.nodes)
        for (int c : node.children)
          if (c >= 0 && static_cast<size_t>(c) < child.size()) child[static_cast<size_t>(c)] = true;
      for (size_t i = 0; i < gltf_.nodes.size(); ++i)
        if (!child[i]) roots.push_back(static_cast<int>(i));
    }
    for (int root : roots) AddNode(root, -1, 1);
  }

  // Adds a node and then its children, depth first, so a parent has a lower index in the model
  // than its children. The depth limit also bounds this function's own recursion.
  void AddNode(int index, int parent, int depth) {
    if (depth > GltfImporter::kMaxNodeDepth) Fail("the node tree is deeper than " + std::to_string(GltfImporter::kMaxNodeDepth) + " levels");
    if (index < 0 || static_cast<size_t>(index) >= gltf_.nodes.size()) Fail("no node " + std::to_string(index));
    // Records the index the node is about to get, so nothing may be added to model_.nodes before
    // the push_back below. A failed emplace means the node was reached before, which catches both
    // a node with two parents and a cycle.
    if (!ours_.emplace(index, static_cast<int>(model_.nodes.size())).second) Fail("node " + std::to_string(index) + " appears twice in the tree");
    const tinygltf::Node& source = gltf_.nodes[static_cast<size_t>(index)];
    ModelNode node;
    node.name = source.name;
    node.parent = parent;
    // A node gives either a matrix or separate translation, rotation and scale. The matrix is
    // mirrored whole and then split; skew and perspective are computed but dropped, so shear does
    // not survive. Parts the file leaves out keep ModelNode's defaults.
    if (source.matrix.size() == 16) {
      glm::mat4 matrix = Mirror(glm::make_mat4(source.matrix.data()));
      glm::vec3 skew;
      glm::vec4 perspective;
      if (!glm::decompose(matrix, node.scale, node.rotation, node.translation, skew, perspective))
        Fail("node " + Quoted(source.name) + " has a matrix that is not a transform");
    } else {
      if (source.translation.size() == 3)
        node.translation = Mirror(glm::vec3(source.translation[0], source.translation[1], source.translation[2]));
      if (source.rotation.size() == 4) {
        // glTF stores a quaternion as x, y, z, w while this constructor takes w first, hence index
        // 3 at the front.
        glm::quat rotation = Mirror(glm::quat(static_cast<float>(source.rotation[3]), static_cast<float>(source.rotation[0]),
                                              static_cast<float>(source.rotation[1]), static_cast<float>(source.rotation[2])));
        float length = glm::length(rotation);
        // A length near zero gives no direction to normalise, and dividing by it would yield
        // infinities or NaN.
        if (!std::isfinite(length) || length < 1e-6f) Fail("node " + Quoted(source.name) + ": its rotation is not a rotation");
        node.rotation = rotation / length;
      }
      // Scale needs no mirroring: negating X on both sides of a diagonal matrix gives the same
      // matrix back.
      if (source.scale.size() == 3) node.scale = glm::vec3(source.scale[0], source.scale[1], source.scale[2]);
    }
    if (!Within(node.translation, GltfImporter::kMaxMagnitude) || !Within(node.scale, GltfImporter::kMaxMagnitude) ||
        !Finite(glm::vec3(node.rotation.x, node.rotation.y, node.rotation.z)) || !std::isfinite(node.rotation.w))
      Fail("node " + Quoted(source.name) + ": " + Beyond());
    // Children are given the parent's index and not a reference, because adding them can make
    // model_.nodes reallocate. model_.nodes and sources_ grow together, so one index serves both.
    int ours = static_cast<int>(model_.nodes.size());
    model_.nodes.push_back(std::move(node));
    sources_.push_back(index);
    for (int child : source.children) AddNode(child, ours, depth + 1);
  }

  // Translates a glTF node index into the model's own. A joint or clip target that exists in the
  // file but lies outside the imported scene fails here.
  int OurNode(int gltfNode, const std::string& what) const {
    auto found = ours_.find(gltfNode);
    if (found == ours_.end()) Fail(what + ": node " + std::to_string(gltfNode) + " is not in the model's scene");
    return found->second;
  }

  // --- Materials ----------------------------------------------------------------------------

  std::string Texture(int index, const std::string& material) const {
    // A negative index means the material has no such texture, which the model records as an empty
    // name.
    if (index < 0) return "";
    if (static_cast<size_t>(index) >= gltf_.textures.size()) Fail("material " + Quoted(material) + ": no texture " + std::to_string(index));
    int source = gltf_.textures[static_cast<size_t>(index)].source;
    if (source < 0 || static_cast<size_t>(source) >= gltf_.images.size()) Fail("material " + Quoted(material) + ": its texture has no image");
    const tinygltf::Image& image = gltf_.images[static_cast<size_t>(source)];
    if (image.uri.empty())
      Fail("material " + Quoted(material) + ": its image is embedded; textures are PNG files beside the models (\"../textures/<name>.png\")");
    // The uri is relative to the model's folder. The resolved name, not the uri, is what gets
    // tested for existence and stored.
    std::string resolved = GltfImporter::ResolveUri(path_, image.uri);
    if (resolved.empty()) Fail("texture uri " + Quoted(image.uri) + " leaves the asset folder or is not a plain relative path");
    if (!textureExists_(resolved)) Fail("texture uri " + Quoted(image.uri) + ": no such file " + resolved);
    return resolved;
  }

  void ReadMaterials() {
    // One material is added for each of the file's, in the same order, so a primitive's material
    // index can be used unchanged.
    for (const tinygltf::Material& source : gltf_.materials) {
      ModelMaterial material;
      material.name = source.name;
      const auto& pbr = source.pbrMetallicRoughness;
      if (pbr.baseColorFactor.size() == 4)
        material.baseColor = Color(static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                                   static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3]));
      material.baseColorTexture = Texture(pbr.baseColorTexture.index, source.name);
      material.normalTexture = Texture(source.normalTexture.index, source.name);
      material.normalScale = static_cast<float>(source.normalTexture.scale);
      material.emissiveTexture = Texture(source.emissiveTexture.index, source.name);
      material.roughness = std::clamp(static_cast<float>(pbr.roughnessFactor), 0.0f, 1.0f);
      material.metallic = std::clamp(static_cast<float>(pbr.metallicFactor), 0.0f, 1.0f);
      // The extension's strength scales the emissive factor and can lift it above 1: a factor of
      // 0.5 with strength 4 gives 2. Without the extension, or if its value is not a number, the
      // strength stays 1.
      float strength = 1;
      if (auto found = source.extensions.find("KHR_materials_emissive_strength"); found != source.extensions.end()) {
        const tinygltf::Value& value = found->second.Get("emissiveStrength");
        if (value.IsNumber()) strength = static_cast<float>(value.GetNumberAsDouble());
      }
      if (source.emissiveFactor.size() == 3)
        material.emissive = Color(static_cast<float>(source.emissiveFactor[0]) * strength, static_cast<float>(source.emissiveFactor[1]) * strength,
                                  static_cast<float>(source.emissiveFactor[2]) * strength);
      // An alpha mode other than BLEND or MASK is taken as opaque.
      material.alphaMode = source.alphaMode == "BLEND" ? AlphaMode::Blend : source.alphaMode == "MASK" ? AlphaMode::Mask : AlphaMode::Opaque;
      material.alphaCutoff = static_cast<float>(source.alphaCutoff);
      material.doubleSided = source.doubleSided;
      // Written as a negated <= so that NaN, for which the comparison is false, fails as well.
      // Testing the emissive colour after the multiplication covers the strength too.
      for (float value : {material.baseColor.r, material.baseColor.g, material.baseColor.b, material.baseColor.a, material.emissive.r,
                          material.emissive.g, material.emissive.b, material.normalScale, material.alphaCutoff})
        if (!(std::abs(value) <= GltfImporter::kMaxMagnitude)) Fail("material " + Quoted(source.name) + ": " + Beyond());
      model_.materials.push_back(std::move(material));
    }
  }

  // Made when the first primitive without a material asks for it, then shared by the later ones.
  // It is appended behind the file's materials, so ReadMaterials must have run or their indices
  // would shift.
  int DefaultMaterial() {
    if (defaultMaterial_ < 0) {
      defaultMaterial_ = static_cast<int>(model_.materials.size());
      model_.materials.push_back(ModelMaterial{});
    }
    return defaultMaterial_;
  }

  // --- Skin ---------------------------------------------------------------------------------

  void ReadSkin() {
    // The skin is found through the imported nodes, so one that no such node uses is ignored.
    // Several nodes may name the same skin, but two different skins are an error.
    int skinIndex = -1;
    for (const auto& [gltfNode, ours] : ours_) {
      int skin = gltf_.nodes[static_cast<size_t>(gltfNode)].skin;
      if (skin < 0) continue;
      if (skinIndex >= 0 && skin != skinIndex) Fail("bad skeleton: a model has one skin, this one has more");
      skinIndex = skin;
    }
    if (skinIndex < 0) return;
    if (static_cast<size_t>(skinIndex) >= gltf_.skins.size()) Fail("bad skeleton: no skin " + std::to_string(skinIndex));
    const tinygltf::Skin& source = gltf_.skins[static_cast<size_t>(skinIndex)];
    if (source.joints.empty()) Fail("bad skeleton: the skin has no joints");
    // A vertex stores each joint number in one byte, so kMaxJoints must not be raised above 256.
    if (source.joints.size() > static_cast<size_t>(GltfImporter::kMaxJoints))
      Fail("bad skeleton: " + std::to_string(source.joints.size()) + " joints, at most " + std::to_string(GltfImporter::kMaxJoints));
    ModelSkin skin;
    // Joints keep the file's order, because JOINTS_0 and the inverse bind matrices both refer to
    // positions in this list.
    for (int joint : source.joints) skin.joints.push_back(OurNode(joint, "bad skeleton: joint"));
    if (std::set<int>(skin.joints.begin(), skin.joints.end()).size() != skin.joints.size()) Fail("bad skeleton: a joint is listed twice");
    if (source.inverseBindMatrices >= 0) {
      View view = Access(source.inverseBindMatrices, "bad skeleton: inverse bind matrices");
      if (view.components != 16 || view.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) Fail("bad skeleton: inverse bind matrices are not 4x4 floats");
      if (view.count != skin.joints.size()) Fail("bad skeleton: " + std::to_string(view.count) + " inverse bind matrices for " + std::to_string(skin.joints.size()) + " joints");
      for (size_t i = 0; i < view.count; ++i) {
        // These floats are copied straight from the buffer without passing through Component, so
        // NaN and infinity are still there for the test below to refuse.
        float values[16];
        std::memcpy(values, view.data + i * view.stride, sizeof values);
        for (float value : values)
          if (!(std::abs(value) <= GltfImporter::kMaxMagnitude)) Fail("bad skeleton: inverse bind matrix " + std::to_string(i) + ": " + Beyond());
        skin.inverseBind.push_back(Mirror(glm::make_mat4(values)));
      }
    } else {
      // glTF lets the matrices be left out, which means identity for each joint.
      skin.inverseBind.assign(skin.joints.size(), glm::mat4(1));
    }
    // From here on Run will not merge the meshes, and ReadWeights has a joint count to check
    // against.
    model_.skin = std::move(skin);
  }

  // --- Meshes -------------------------------------------------------------------------------

  void ReadMeshes() {
    // Nodes that share a mesh share its conversion: if nodes 4 and 7 both use mesh 2, there is one
    // ModelMesh and two parts. The skinned flag is in the key because weights are read, and
    // required, for skinned use alone.
    std::map<std::pair<int, bool>, int> converted;  // (glTF mesh, skinned) to ours
    for (size_t node = 0; node < model_.nodes.size(); ++node) {
      const tinygltf::Node& source = gltf_.nodes[static_cast<size_t>(sources_[node])];
      if (source.mesh < 0) continue;
      if (static_cast<size_t>(source.mesh) >= gltf_.meshes.size()) Fail("node " + Quoted(source.name) + ": no mesh " + std::to_string(source.mesh));
      bool skinned = source.skin >= 0;
      auto key = std::make_pair(source.mesh, skinned);
      auto found = converted.find(key);
      if (found == converted.end()) {
        // The index is taken before the mesh is added, so it equals the position the push_back on
        // the next line fills.
        found = converted.emplace(key, static_cast<int>(model_.meshes.size())).first;
        model_.meshes.push_back(ReadMesh(gltf_.meshes[static_cast<size_t>(source.mesh)], skinned));
      }
      // A skinned mesh's joints place it; its node's own transform does not count.
      model_.parts.push_back({skinned ? -1 : static_cast<int>(node), found->second});
    }
  }

  // Gathers the primitives into one vertex array and one index array, each primitive becoming a
  // run of indices with a material. Positions are read first, as their count fixes how many values
  // the other attributes must have.
  ModelMesh ReadMesh(const tinygltf::Mesh& source, bool skinned) {
    ModelMesh mesh;
    mesh.skinned = skinned;
    std::string meshName = "mesh " + Quoted(source.name);
    bool needTangents = false;
    for (const tinygltf::Primitive& primitive : source.primitives) {
      int mode = primitive.mode < 0 ? TINYGLTF_MODE_TRIANGLES : primitive.mode;
      if (mode != TINYGLTF_MODE_TRIANGLES) Fail(meshName + ": only triangles are drawn, not mode " + std::to_string(mode));
      // Gives the attribute's accessor index, or -1 if the primitive does not have it.
      auto attribute = [&](const char* name) {
        auto it = primitive.attributes.find(name);
        return it == primitive.attributes.end() ? -1 : it->second;
      };
      int positionIndex = attribute("POSITION");
      if (positionIndex < 0) Fail(meshName + ": a primitive has no POSITION");
      View positions = Access(positionIndex, meshName + " POSITION");
      Expect(positions, meshName + " POSITION", {3}, {TINYGLTF_COMPONENT_TYPE_FLOAT});
      size_t count = positions.count;
      // The primitive's indices count from its own first vertex, so this offset is added to them:
      // with 100 vertices already in the mesh, index 3 is stored as 103.
      auto first = static_cast<std::uint32_t>(mesh.vertices.size());
      // The cap holds for the whole mesh, not for each primitive, and is tested before the resize
      // allocates.
      if (mesh.vertices.size() + count > 0xffffff) Fail(meshName + ": too many vertices");
      mesh.vertices.resize(mesh.vertices.size() + count);
      // Valid until the next resize, hence fetched again for each primitive.
      ModelVertex* out = mesh.vertices.data() + first;
      for (size_t i = 0; i < count; ++i) {
        out[i].position = Mirror(glm::vec3(Element(positions, i)));
        if (!Within(out[i].position, GltfImporter::kMaxMagnitude)) Fail(meshName + " vertex " + std::to_string(i) + ": " + Beyond());
      }

      // Returns nothing for an attribute the file lacks and fails on one of the wrong type or
      // length. As the lengths must be equal, the loop below can read each attribute at the same
      // i.
      auto optional = [&](const char* name, std::initializer_list<int> components, std::initializer_list<int> types) -> std::optional<View> {
        int index = attribute(name);
        if (index < 0) return std::nullopt;
        View view = Access(index, meshName + " " + name);
        Expect(view, meshName + " " + name, components, types);
        if (view.count != count) Fail(meshName + ": " + name + " has " + std::to_string(view.count) + " values for " + std::to_string(count) + " vertices");
        return view;
      };
      const int F = TINYGLTF_COMPONENT_TYPE_FLOAT, UB = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, US = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
      auto normals = optional("NORMAL", {3}, {F});
      auto tangents = optional("TANGENT", {4}, {F});
      auto uvs = optional("TEXCOORD_0", {2}, {F, UB, US});
      auto colors = optional("COLOR_0", {3, 4}, {F, UB, US});
      for (size_t i = 0; i < count; ++i) {
        // Exporters write unit directions; a file's own are not trusted to be.
        if (normals) out[i].normal = UnitDirection(Mirror(glm::vec3(Element(*normals, i))), glm::vec3(0, 1, 0));
        if (tangents) {
          glm::vec4 t = Element(*tangents, i);
          glm::vec3 direction = UnitDirection(glm::vec3(-t.x, t.y, t.z), glm::vec3(1, 0, 0));
          // A w of 1 becomes -1 and the reverse; a w of 0 is treated like a positive one.
          out[i].tangent = glm::vec4(direction, t.w < 0 ? 1.0f : -1.0f);  // the mirror flips the bitangent
        }
        if (uvs) {
          out[i].uv = glm::vec2(Element(*uvs, i));
          if (!Within(glm::vec3(out[i].uv, 0), GltfImporter::kMaxMagnitude)) Fail(meshName + " vertex " + std::to_string(i) + ": " + Beyond());
        }
        // Clamped before the conversion, since a float outside a byte's range has no defined
        // result. Adding 0.5 makes the truncation round: 0.5 gives 127.5 + 0.5 = 128, and 1 gives
        // 255.5, cut to 255.
        if (colors) out[i].color = glm::u8vec4(glm::clamp(Element(*colors, i), 0.0f, 1.0f) * 255.0f + 0.5f);
      }
      if (skinned) ReadWeights(meshName, optional("JOINTS_0", {4}, {UB, US}), optional("WEIGHTS_0", {4}, {F, UB, US}), out, count);

      ModelPrimitive run;
      run.material = primitive.material >= 0 ? primitive.material : DefaultMaterial();
      if (static_cast<size_t>(run.material) >= model_.materials.size()) Fail(meshName + ": no material " + std::to_string(run.material));
      run.firstIndex = static_cast<std::uint32_t>(mesh.indices.size());
      if (primitive.indices >= 0) {
        View indices = Access(primitive.indices, meshName + " indices");
        Expect(indices, meshName + " indices", {1}, {UB, US, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT});
        if (indices.count % 3 != 0) Fail(meshName + ": " + std::to_string(indices.count) + " indices do not make whole triangles");
        for (size_t i = 0; i < indices.count; ++i) {
          std::uint32_t index = Index(indices, i);
          // Compared with this primitive's own count, so a triangle cannot reach into another
          // primitive's vertices or past the array.
          if (index >= count) Fail(meshName + ": index " + std::to_string(index) + " past its " + std::to_string(count) + " vertices");
          mesh.indices.push_back(first + index);
        }
      } else {
        // Without indices, each three vertices in a row form a triangle, so consecutive indices
        // are written to give both forms the same layout.
        if (count % 3 != 0) Fail(meshName + ": " + std::to_string(count) + " vertices do not make whole triangles");
        for (size_t i = 0; i < count; ++i) mesh.indices.push_back(first + static_cast<std::uint32_t>(i));
      }
      run.indexCount = static_cast<std::uint32_t>(mesh.indices.size()) - run.firstIndex;
      // Needs the run's index range, so it comes after indexCount is set.
      if (!normals) SmoothNormals(mesh, run);
      // Without texture coordinates no tangents are asked for, and the vertices keep ModelVertex's
      // default.
      if (!tangents && uvs) needTangents = true;
      mesh.primitives.push_back(run);
    }
    // One flag serves the whole mesh: a single primitive with uvs and no tangents sends the full
    // vertex and index arrays to ComputeTangents. It runs after the loop so that the missing
    // normals are filled in by then.
    if (needTangents) ComputeTangents(mesh.vertices, mesh.indices);
    return mesh;
  }

  // Fills joints and weights for the count vertices at out. ReadSkin must have run, because joint
  // numbers are checked against the skin's list.
  void ReadWeights(const std::string& meshName, std::optional<View> joints, std::optional<View> weights, ModelVertex* out, size_t count) const {
    if (!joints || !weights) Fail("bad skeleton: " + meshName + " is skinned but has no JOINTS_0 and WEIGHTS_0");
    size_t jointCount = model_.skin ? model_.skin->joints.size() : 0;
    for (size_t i = 0; i < count; ++i) {
      glm::vec4 j = Element(*joints, i);
      // Negative weights count as 0, so they can neither cancel a positive one in the total nor
      // turn into large bytes.
      glm::vec4 w = glm::max(Element(*weights, i), glm::vec4(0));
      float total = w.x + w.y + w.z + w.w;
      // The weights are divided by this total below, so a vertex without any influence cannot be
      // stored.
      if (total <= 1e-6f) Fail("bad skeleton: " + meshName + " vertex " + std::to_string(i) + " has no weight");
      for (int c = 0; c < 4; ++c) {
        // The joint number matters where the weight is above 0. An unused slot may hold anything
        // in the file and is stored as joint 0.
        if (w[c] > 0 && j[c] >= static_cast<float>(jointCount))
          Fail("bad skeleton: " + meshName + " vertex " + std::to_string(i) + " names joint " + std::to_string(static_cast<int>(j[c])) + " of " +
               std::to_string(jointCount));
        out[i].joints[c] = w[c] > 0 ? static_cast<std::uint8_t>(j[c]) : 0;
      }
      // Rounded to bytes that still sum to 255, the largest taking the remainder.
      glm::vec4 share = w / total * 255.0f;
      int sum = 0, largest = 0;
      for (int c = 0; c < 4; ++c) {
        // The cast truncates, so the sum can fall short of 255. Weights 0.5, 0.25, 0.25 and 0 give
        // 127, 63, 63 and 0, in all 253, and the largest takes the missing 2 to become 129.
        out[i].weights[c] = static_cast<std::uint8_t>(share[c]);
        sum += out[i].weights[c];
        if (share[c] > share[largest]) largest = c;
      }
      out[i].weights[largest] = static_cast<std::uint8_t>(out[i].weights[largest] + (255 - sum));
    }
  }

  // Averages the face normals around each vertex of the run. The cross products are not
  // normalised, and their length grows with the triangle's area, so large triangles weigh more.
  // The factors are swapped because of the mirror: a file triangle (0,0,0), (1,0,0), (0,1,0) faces
  // +Z, its second corner becomes (-1,0,0), and c - a cross b - a gives (0,0,1) again.
  static void SmoothNormals(ModelMesh& mesh, const ModelPrimitive& run) {
    std::vector<glm::vec3> sums(mesh.vertices.size(), glm::vec3(0));
    for (std::uint32_t i = run.firstIndex; i + 2 < run.firstIndex + run.indexCount; i += 3) {
      std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
      // Clockwise fronts in the engine's left-handed space: this cross points outwards.
      glm::vec3 n = glm::cross(mesh.vertices[c].position - mesh.vertices[a].position, mesh.vertices[b].position - mesh.vertices[a].position);
      sums[a] += n;
      sums[b] += n;
      sums[c] += n;
    }
    for (std::uint32_t i = run.firstIndex; i < run.firstIndex + run.indexCount; ++i) {
      std::uint32_t v = mesh.indices[i];
      // Vertices whose triangles have no area, or cancel out, keep the normal they had instead of
      // a division by zero. A vertex used by several triangles is set more than once, to the same
      // value each time.
      if (glm::length(sums[v]) > 0) mesh.vertices[v].normal = glm::normalize(sums[v]);
    }
  }

  // --- Clips --------------------------------------------------------------------------------

  void ReadClips() {
    for (const tinygltf::Animation& source : gltf_.animations) {
      ModelClip clip;
      clip.name = source.name;
      std::string what = "clip " + Quoted(source.name);
      for (const tinygltf::AnimationChannel& channel : source.channels) {
        // Skipped before the node lookup, so a morph channel may target a node outside the scene
        // without failing the import.
        if (channel.target_path == "weights") continue;  // morph targets are not drawn
        ModelChannel out;
        if (channel.target_path == "translation") out.path = ChannelPath::Translation;
        else if (channel.target_path == "rotation") out.path = ChannelPath::Rotation;
        else if (channel.target_path == "scale") out.path = ChannelPath::Scale;
        else Fail(what + ": unknown channel path " + Quoted(channel.target_path));
        out.node = OurNode(channel.target_node, what);
        if (channel.sampler < 0 || static_cast<size_t>(channel.sampler) >= source.samplers.size()) Fail(what + ": a channel has no sampler");
        const tinygltf::AnimationSampler& sampler = source.samplers[static_cast<size_t>(channel.sampler)];
        // An interpolation other than STEP or CUBICSPLINE is read as linear.
        out.interpolation = sampler.interpolation == "STEP" ? Interpolation::Step
                            : sampler.interpolation == "CUBICSPLINE" ? Interpolation::CubicSpline
                                                                     : Interpolation::Linear;
        View times = Access(sampler.input, what + " key times");
        Expect(times, what + " key times", {1}, {TINYGLTF_COMPONENT_TYPE_FLOAT});
        View values = Access(sampler.output, what + " key values");
        bool rotation = out.path == ChannelPath::Rotation;
        Expect(values, what + " key values", {rotation ? 4 : 3},
               {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_BYTE, TINYGLTF_COMPONENT_TYPE_SHORT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT});
        // A cubic spline stores an in-tangent, the value and an out-tangent for each key, so 5 key
        // times need 15 values.
        size_t perKey = out.interpolation == Interpolation::CubicSpline ? 3 : 1;
        // Refusing an empty channel here also makes times.back() valid further down.
        if (times.count == 0 || values.count != times.count * perKey)
          Fail(what + ": " + std::to_string(values.count) + " key values for " + std::to_string(times.count) + " key times");
        for (size_t i = 0; i < times.count; ++i) {
          float time = Element(times, i).x;
          // Two keys at the same time are accepted; a step backwards or a negative time is not.
          if (time < 0 || (!out.times.empty() && time < out.times.back())) Fail(what + ": key times are not in order");
          out.times.push_back(time);
        }
        for (size_t i = 0; i < values.count; ++i) {
          glm::vec4 v = Element(values, i);
          if (!rotation && !Within(glm::vec3(v), GltfImporter::kMaxMagnitude)) Fail(what + " key value " + std::to_string(i) + ": " + Beyond());
          // The same mirror as for the nodes: rotations, stored x, y, z, w, negate y and z,
          // translations negate x, and scales stay as they are. Being a change of signs, it holds
          // for spline tangents too. Rotations are not normalised here.
          out.values.push_back(rotation ? glm::vec4(v.x, -v.y, -v.z, v.w) : out.path == ChannelPath::Translation ? glm::vec4(-v.x, v.y, v.z, 0) : v);
        }
        // The clip lasts as long as its longest channel.
        clip.duration = std::max(clip.duration, out.times.back());
        clip.channels.push_back(std::move(out));
      }
      model_.clips.push_back(std::move(clip));
    }
  }

  // --- Static models ------------------------------------------------------------------------

  // One mesh in the model's space, each material's triangles together: one draw each.
  void MergeStaticMeshes() {
    // A single part that hangs on a node still goes through, so that the node's transform is baked
    // into its vertices.
    if (model_.parts.size() <= 1 && (model_.parts.empty() || model_.parts[0].node < 0)) return;
    ModelMesh merged;
    // Keyed by material index, so the merged runs come out in ascending material order.
    std::map<int, std::vector<std::uint32_t>> byMaterial;
    for (const ModelPart& part : model_.parts) {
      const ModelMesh& mesh = model_.meshes[static_cast<size_t>(part.mesh)];
      glm::mat4 matrix = model_.RestMatrix(part.node);
      // Normals need the inverse transpose to stay perpendicular under uneven scale. For a scale
      // of (2, 1, 1) it is (0.5, 1, 1), which tilts them the opposite way to the surface.
      glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
      // A negative determinant means the node's transform mirrors, by an odd number of negative
      // scales for instance. Both the winding and the bitangent sign then have to be turned.
      bool flipped = glm::determinant(glm::mat3(matrix)) < 0;
      auto base = static_cast<std::uint32_t>(merged.vertices.size());
      // Taken by copy, because another part may use the same mesh with a different matrix.
      for (ModelVertex vertex : mesh.vertices) {
        vertex.position = glm::vec3(matrix * glm::vec4(vertex.position, 1));
        // A node scaled to nothing has no directions to turn: its vertices keep their own.
        vertex.normal = UnitDirection(normalMatrix * vertex.normal, vertex.normal);
        // A tangent lies in the surface, so it turns with the matrix itself and not with the
        // normal matrix.
        glm::vec3 tangent = UnitDirection(glm::mat3(matrix) * glm::vec3(vertex.tangent), glm::vec3(vertex.tangent));
        vertex.tangent = glm::vec4(tangent, flipped ? -vertex.tangent.w : vertex.tangent.w);
        merged.vertices.push_back(vertex);
      }
      for (const ModelPrimitive& run : mesh.primitives) {
        std::vector<std::uint32_t>& out = byMaterial[run.material];
        for (std::uint32_t i = run.firstIndex; i + 2 < run.firstIndex + run.indexCount; i += 3) {
          std::uint32_t a = base + mesh.indices[i], b = base + mesh.indices[i + 1], c = base + mesh.indices[i + 2];
          if (flipped) std::swap(b, c);  // a mirrored node turns its faces inside out
          out.insert(out.end(), {a, b, c});
        }
      }
    }
    for (auto& [material, indices] : byMaterial) {
      // The start is read before the insertion below. With 6 indices for material 0 and 9 for
      // material 2, the runs start at 0 and 6.
      merged.primitives.push_back({material, static_cast<std::uint32_t>(merged.indices.size()), static_cast<std::uint32_t>(indices.size())});
      merged.indices.insert(merged.indices.end(), indices.begin(), indices.end());
    }
    model_.meshes = {std::move(merged)};
    // The vertices are in model space now, so the one part is tied to no node; naming one would
    // apply its transform a second time.
    model_.parts = {{-1, 0}};
  }

  void ComputeBounds() {
    // Each number is within range, but their products may not be.
    for (size_t node = 0; node < model_.nodes.size(); ++node)
      if (!Within(glm::vec3(model_.RestMatrix(static_cast<int>(node))[3]), GltfImporter::kMaxMagnitude))
        Fail("node " + Quoted(model_.nodes[node].name) + " lies beyond " + Limit() + " of the origin");
    // Until the first vertex is seen there is nothing to compare with, so that vertex sets both
    // corners. A model without vertices keeps Model's default bounds.
    bool any = false;
    for (const ModelPart& part : model_.parts) {
      const ModelMesh& mesh = model_.meshes[static_cast<size_t>(part.mesh)];
      // The bounds are those of the rest pose; clips are not sampled, so an animated model can
      // move outside them.
      glm::mat4 matrix = model_.RestMatrix(part.node);
      for (const ModelVertex& vertex : mesh.vertices) {
        glm::vec3 p = glm::vec3(matrix * glm::vec4(vertex.position, 1));
        // Tested before the point enters the bounds, so a product that overflowed to infinity or
        // NaN does not get into them.
        if (!Within(p, GltfImporter::kMaxMagnitude)) Fail("the model reaches beyond " + Limit() + " of its origin");
        model_.boundsMin = any ? glm::min(model_.boundsMin, p) : p;
        model_.boundsMax = any ? glm::max(model_.boundsMax, p) : p;
        any = true;
      }
    }
  }

  const tinygltf::Model& gltf_;
  const std::string& path_;
  const std::function<bool(const std::string&)>& textureExists_;
  Model model_;
  std::map<int, int> ours_;   // glTF node index to ours
  std::vector<int> sources_;  // ours to the glTF node index
  // Index of the shared default material, or -1 until a primitive has needed it.
  int defaultMaterial_ = -1;
};

// tinygltf reads the JSON into values of its own by recursion, and quotes what it read in
// its messages: the text is first read by the engine's strict reader, which bounds the
// nesting and says where a fault is. A container too broken to find the text in is left
// to tinygltf to describe.
void CheckJsonChunk(std::string_view bytes, const std::string& path) {
  // The container starts with a 12-byte header, then the first chunk's length at byte 12, its type
  // at 16 and its text at 20.
  if (bytes.size() < 20 || bytes.substr(16, 4) != "JSON") return;
  std::uint32_t length = 0;  // little-endian, as every number of the container
  // Goes from the highest byte down, so the result does not depend on the machine's byte order:
  // bytes 14 01 00 00 in hex give 0x114, which is 276.
  for (int i = 3; i >= 0; --i) length = length << 8 | static_cast<unsigned char>(bytes[12 + static_cast<size_t>(i)]);
  // The subtraction cannot wrap, as at least 20 bytes are known to be there.
  if (length > bytes.size() - 20) return;
  try {
    JsonTape::Parse(bytes.substr(20, length));
  } catch (const JsonParseError& error) {
    // SceneLoadError is built for its wording, which takes the path and the place in the JSON;
    // callers still get a ModelError like that of other faults.
    throw ModelError(SceneLoadError(path, error.pointer(), error.what()).what());
  }
}

/// tinygltf's lines of faults as one plain line, cut short.
std::string PlainLines(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  // The limit applies to the raw text. Each inner line break then grows to two characters and a
  // cut adds three dots, so the result can be somewhat longer.
  constexpr size_t kShown = 300;
  bool cut = text.size() > kShown;
  if (cut) text.resize(kShown);
  std::string plain;
  for (char c : text) {
    if (c == '\n') plain += "; ";
    else plain += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  }
  return cut ? plain + "..." : plain;
}

}  // namespace

// Throws ModelError when the file cannot be used, so a returned model is complete. textureExists
// is called with resolved asset names while the materials are read.
Model GltfImporter::Import(std::string_view bytes, const std::string& path, const std::function<bool(const std::string&)>& textureExists) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "glTF") throw ModelError(path + ": not a glTF binary (no \"glTF\" header)");
  // Has to come before the loader, whose own JSON reading is not bounded in depth by this code.
  CheckJsonChunk(bytes, path);
  tinygltf::TinyGLTF loader;
  // tinygltf gets callbacks that find, read and write nothing, so a reference to an outside buffer
  // ends as an error and not as a file access.
  loader.SetFsCallbacks({&NoFileExists, &SamePath, &NoRead, &NoWrite, nullptr});
  loader.SetImageLoader(&KeepImage, nullptr);
  tinygltf::Model gltf;
  std::string error, warning;
  bool read = loader.LoadBinaryFromMemory(&gltf, &error, &warning, reinterpret_cast<const unsigned char*>(bytes.data()),
                                          static_cast<unsigned int>(bytes.size()), "");
  // PlainLines is needed because the error may run over several lines and quote bytes from the
  // file.
  if (!read) throw ModelError(path + ": cannot be read: " + (error.empty() ? std::string("a truncated or damaged file") : PlainLines(error)));
  // The temporary Importer lives until Run has returned, and so do the gltf and path it refers to.
  return Importer(gltf, path, textureExists).Run();
}

// Joins the uri to the model's folder and works out the dots by text alone, without looking at the
// disk. From "models/props/crate.glb", "../textures/wood.png" gives "models/textures/wood.png". An
// empty result means refused. Absolute paths, anything with a colon (schemes and drive letters),
// backslashes and percent escapes are turned away first, so that a slash is the one separator to
// deal with.
std::string GltfImporter::ResolveUri(const std::string& path, std::string_view uri) {
  if (uri.empty() || uri.front() == '/' || uri.find(':') != std::string_view::npos || uri.find('\\') != std::string_view::npos ||
      uri.find('%') != std::string_view::npos)
    return "";
  std::vector<std::string> segments;
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
  std::string joined = folder.empty() ? std::string(uri) : folder + "/" + std::string(uri);
  size_t start = 0;
  // The <= allows one last, empty segment after a trailing slash; start then moves past the end
  // and the loop stops.
  while (start <= joined.size()) {
    size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    std::string segment = joined.substr(start, end - start);
    if (segment == "..") {
      // Climbing above the asset root is refused at the moment it happens: "../../x.png" from
      // "models/a.glb" has nothing left to remove at the second step, even if later segments would
      // lead back down.
      if (segments.empty()) return "";
      segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string resolved;
  for (const std::string& segment : segments) resolved += (resolved.empty() ? "" : "/") + segment;
  // The joined name must still pass the engine's own rule for asset names; a uri that resolves to
  // nothing but dots arrives here as an empty string.
  return IsValidAssetName(resolved) ? resolved : "";
}

}  // namespace engine
