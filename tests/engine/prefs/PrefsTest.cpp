// The Prefs facade reaches the store of the current runtime.
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/PrefStore.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Checks, with two runtimes alive, that the static Prefs calls reach the store of the one built
// last. Values cross in both directions between Prefs and that store, while keys in the outer
// store show that nothing leaks.
TEST(PrefsFacade, ReadsAndWritesTheStoreOfTheNewestRuntime) {
  Runtime outer;
  outer.prefs().SetInt("outer only", 1);
  Runtime runtime;

  Prefs::SetInt("level", 4);
  Prefs::SetFloat("volume", 0.25f);
  Prefs::SetInt("gone", 1);
  Prefs::DeleteKey("gone");
  EXPECT_EQ(runtime.prefs().GetInt("level"), 4);
  EXPECT_EQ(runtime.prefs().GetFloat("volume"), 0.25f);
  EXPECT_FALSE(runtime.prefs().HasKey("gone"));
  EXPECT_FALSE(outer.prefs().HasKey("level"));

  runtime.prefs().SetInt("from the store", 9);
  EXPECT_EQ(Prefs::GetInt("from the store"), 9);
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.25f);
  EXPECT_TRUE(Prefs::HasKey("level"));
  EXPECT_FALSE(Prefs::HasKey("outer only"));

  // The outer key must survive, so clearing stops at the newest runtime's store.
  Prefs::DeleteAll();
  EXPECT_FALSE(runtime.prefs().HasKey("level"));
  EXPECT_TRUE(outer.prefs().HasKey("outer only"));
}

}  // namespace
}  // namespace engine
