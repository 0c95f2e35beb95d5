// Meshes the renderer draws: the built-in shapes at the engine's sizes with every face
// wound to face out, and OBJ files read with their faults named by file and line.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "render/MeshData.h"
#include "render/ObjMesh.h"
#include "render/SpriteImage.h"

namespace render {
namespace {

using engine::MeshShape;

// Left-handed: a front face's winding normal points into the surface, against its normals.
int InwardWindings(const MeshData& mesh) {
  int wrong = 0;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[i]];
    const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
    glm::vec3 winding = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::dot(winding, a.normal + b.normal + c.normal) > 1e-9f) ++wrong;
  }
  return wrong;
}

TEST(MeshDataTest, PrimitivesHaveTheEngineSizesAndFaceOutAtEveryDetail) {
  struct Case {
    MeshShape shape;
    glm::vec3 min, max;
  };
  for (Case c : {Case{MeshShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                 {MeshShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                 {MeshShape::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                 {MeshShape::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                 {MeshShape::Plane, {-5, 0, -5}, {5, 0, 5}},
                 {MeshShape::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}}) {
    for (float detail : {1.0f, 0.5f, 0.25f}) {
      MeshData mesh = MeshData::Primitive(c.shape, detail);
      SCOPED_TRACE(std::to_string(static_cast<int>(c.shape)) + " at detail " + std::to_string(detail));
      ASSERT_FALSE(mesh.indices.empty());
      EXPECT_EQ(mesh.indices.size() % 3, 0u);
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(mesh.BoundsMin()[axis], c.min[axis], 1e-4f);
        EXPECT_NEAR(mesh.BoundsMax()[axis], c.max[axis], 1e-4f);
      }
      EXPECT_EQ(InwardWindings(mesh), 0);
      // Normals of closed shapes point away from the centre.
      if (c.shape != MeshShape::Plane && c.shape != MeshShape::Quad) {
        for (const MeshVertex& v : mesh.vertices) {
          if (glm::length(v.position) > 1e-3f) {
            EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f);
          }
        }
      }
    }
  }
  EXPECT_EQ(MeshData::Primitive(MeshShape::Plane).vertices.front().normal, glm::vec3(0, 1, 0));
  EXPECT_EQ(MeshData::Primitive(MeshShape::Quad).vertices.front().normal, glm::vec3(0, 0, -1));
}

TEST(ObjMeshTest, ReadsPolygonsNormalsAndNegativeIndicesMirroredIntoTheEngine) {
  const char* quad =
      "# a quad facing +Z in the file's right-handed space\n"
      "v 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
      "vt 0 0\n"
      "vn 0 0 1\n"
      "o Quad\ns off\nusemtl none\n"
      "f -4//1 -3//1 -2//1 -1//1\n";
  MeshData mesh = ObjMesh::Parse(quad, "quad.obj");
  EXPECT_EQ(mesh.indices.size(), 6u);  // one polygon, two triangles
  EXPECT_EQ(mesh.vertices.size(), 4u);  // corners shared by position and normal
  EXPECT_EQ(mesh.vertices[0].position, glm::vec3(0, 0, -1));  // Z mirrored
  EXPECT_EQ(mesh.vertices[0].normal, glm::vec3(0, 0, -1));
  EXPECT_EQ(InwardWindings(mesh), 0);

  // Without normals each face gets its own, from its winding.
  MeshData flat = ObjMesh::Parse("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "tri.obj");
  ASSERT_EQ(flat.vertices.size(), 3u);
  EXPECT_EQ(flat.vertices[0].normal, glm::vec3(0, 0, -1));  // the file's +Z face, mirrored
  EXPECT_EQ(InwardWindings(flat), 0);
}

TEST(ObjMeshTest, FaultsNameTheFileLineAndWhatWasExpected) {
  struct Case {
    const char* text;
    const char* message;
  };
  for (Case c : {Case{"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "bad.obj:3: vertex index 3 is outside the 2 given so far"},
                 {"v 0 0 0\nv 1 0 x\n", "bad.obj:2: expected z, found \"x\""},
                 {"v 0 0\n", "bad.obj:1: expected z"},
                 {"v 0 0 0\nv 1 0 0\nf 1 2\n", "bad.obj:3: a face needs at least 3 corners, found 2"},
                 {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 0\n", "bad.obj:4: expected a vertex index, found \"0\""},
                 {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1//1 2//1 3//1\n", "bad.obj:4: normal index 1 is outside the 0 given so far"},
                 {"v 0 0 0\nv nan 0 0\n", "bad.obj:2: expected x, found \"nan\""},
                 {"# nothing\nv 0 0 0\n", "bad.obj: no faces"},
                 {"v 0 0 0\nf 1 2 3\x01\n", "bad.obj:2: a byte that is not text"},
                 {"v 0 0 0\nv 1 0 1e39\n", "bad.obj:2: expected z, found \"1e39\""}}) {
    try {
      ObjMesh::Parse(c.text, "bad.obj");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const MeshError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

// What a file at a mesh's path may be instead of a mesh: each refused with its reason.
TEST(ObjMeshTest, FilesThatAreNoMeshAreRefusedWithTheReason) {
  const std::string folder = ::testing::TempDir() + "mesh-files-" + std::to_string(getpid());
  std::filesystem::create_directories(folder + "/crate.obj");
  const std::pair<std::string, std::string> cases[] = {
      {folder + "/crate.obj", folder + "/crate.obj is a folder, not a file"},
      {folder + "/absent.obj", folder + "/absent.obj does not exist"},
      {"/dev/zero", "/dev/zero is not a regular file (a device or a pipe)"},
  };
  for (const auto& [path, message] : cases) {
    try {
      ObjMesh::Load(path);
      ADD_FAILURE() << "loaded " << path;
    } catch (const MeshError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
  std::filesystem::remove_all(folder);
}

// Sprites: a picture too large for a sprite, a chunk longer than the file, damage the
// decoder names in words of its own, which may quote the file's bytes (a mangled chunk
// name), and files that are not PNG.
TEST(SpriteImageTest, PicturesThatCannotBeSpritesAreRefusedInPlainWords) {
  auto read = [](const std::string& file) {
    std::ifstream in(SP_SOURCE_DIR "/fuzz/" + file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::pair<std::string, std::string> cases[] = {
      {read("regressions/sprite/huge-header.png"), "fuzz.png: the picture is 5000 x 5000 pixels; a sprite is at most 4096 on a side"},
      {read("regressions/sprite/mangled-iend.png"), "fuzz.png: the picture is damaged (IEN? PNG chunk not known)"},
      {std::string("\x89PNG\r\n\x1a\n\0\0\0\0IEND\xae\x42\x60\x82", 20), "fuzz.png: not a picture that can be read ("},
      {"\x89PNG\r\n\x1a\nnot a picture", "fuzz.png: the picture is damaged (a chunk runs past the end of the file)"},
      {"not a picture", "fuzz.png: not a PNG file"},
      {read("regressions/sprite/jpeg-huffman-overflow.jpg"), "fuzz.png: not a PNG file"},  // the decoder would write past a table
  };
  for (const auto& [bytes, message] : cases) {
    try {
      SpriteImage::Decode(bytes, "fuzz.png");
      ADD_FAILURE() << "decoded " << message;
    } catch (const ImageError& error) {
      EXPECT_EQ(std::string(error.what()).rfind(message, 0), 0u) << error.what();
    }
  }
  SpriteImage image = SpriteImage::Decode(read("corpus/sprite/rgba-4x4.png"), "rgba.png");
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(image.rgba.size(), 4u * 4 * 4);
  EXPECT_EQ(image.rgba[4 * 5], 60) << "the pixel at (1, 1) as written";
}

}  // namespace
}  // namespace render
