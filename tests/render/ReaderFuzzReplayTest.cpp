// Replays the fuzz inputs of OBJ meshes and sprite pictures: the seeds read, and every
// saved find now ends in a sound mesh or picture, or a plain error.
#include <gtest/gtest.h>

#include "../../fuzz/FuzzFiles.h"
#include "../../fuzz/obj_mesh/ObjMeshFuzzInput.h"
#include "../../fuzz/sprite/SpriteFuzzInput.h"
#include "../../fuzz/texture/TextureFuzzInput.h"

namespace {

using fuzzfiles::Finds;
using fuzzfiles::IsPlainMessage;
using fuzzfiles::ReadFile;
using fuzzfiles::Seeds;

TEST(ReaderFuzzReplayTest, ObjMeshSeedsReadAndFindsEndCleanly) {
  ASSERT_FALSE(Seeds("obj_mesh").empty());
  for (const auto& seed : Seeds("obj_mesh")) {
    fuzzobj::Outcome outcome = fuzzobj::RunObjMeshFuzzInput(ReadFile(seed));
    EXPECT_TRUE(outcome.mesh.has_value() && outcome.sound) << seed << ": " << outcome.error;
  }
  for (const auto& find : Finds("obj_mesh")) {
    fuzzobj::Outcome outcome = fuzzobj::RunObjMeshFuzzInput(ReadFile(find));
    EXPECT_TRUE(outcome.sound) << find;
    EXPECT_TRUE(outcome.mesh || IsPlainMessage(outcome.error)) << find << ": " << outcome.error;
  }
}

TEST(ReaderFuzzReplayTest, SpriteSeedsDecodeAndFindsEndCleanly) {
  ASSERT_FALSE(Seeds("sprite").empty());
  for (const auto& seed : Seeds("sprite")) {
    fuzzsprite::Outcome outcome = fuzzsprite::RunSpriteFuzzInput(ReadFile(seed));
    EXPECT_TRUE(outcome.image.has_value() && outcome.sound) << seed << ": " << outcome.error;
  }
  for (const auto& find : Finds("sprite")) {
    fuzzsprite::Outcome outcome = fuzzsprite::RunSpriteFuzzInput(ReadFile(find));
    EXPECT_TRUE(outcome.sound) << find;
    EXPECT_TRUE(outcome.image || IsPlainMessage(outcome.error)) << find << ": " << outcome.error;
  }
}

// Textures share the sprites' reader with a bound of their own. What a hostile file asks
// the decoder to allocate first (a picture, or a chunk, of gigabytes) is refused.
TEST(ReaderFuzzReplayTest, TextureSeedsDecodeAndFindsEndCleanly) {
  ASSERT_FALSE(Seeds("texture").empty());
  for (const auto& seed : Seeds("texture")) {
    fuzztexture::Outcome outcome = fuzztexture::RunTextureFuzzInput(ReadFile(seed));
    EXPECT_TRUE(outcome.image.has_value() && outcome.sound) << seed << ": " << outcome.error;
  }
  for (const auto& find : Finds("texture")) {
    fuzztexture::Outcome outcome = fuzztexture::RunTextureFuzzInput(ReadFile(find));
    EXPECT_TRUE(outcome.sound) << find;
    EXPECT_TRUE(outcome.image || IsPlainMessage(outcome.error)) << find << ": " << outcome.error;
  }
  const std::pair<const char*, const char*> refusals[] = {
      {"huge-header.png", "the picture is 16000 x 16000 pixels; a texture is at most 4096 on a side"},
      {"chunk-past-the-end.png", "the picture is damaged (a chunk runs past the end of the file)"},
  };
  for (const auto& [file, error] : refusals)
    EXPECT_EQ(fuzztexture::RunTextureFuzzInput(ReadFile(std::string(SP_SOURCE_DIR "/fuzz/regressions/texture/") + file)).error, error);
}

}  // namespace
