// The component registry: fields, methods, inheritance, and copies of templates.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/testing/Harness.h"
#include "engine/testing/NoReferences.h"

namespace engine {
namespace {

class Weapon : public Component {
 public:
  int damage = 10;
  float range = 50.5f;
  std::string label = "Rifle";
  std::vector<int> magazine{30, 30};
  Color tint{1, 0, 0, 1};
  // Not registered as a field, so it is absent from the field list of the derived type below.
  int fired = 0;
  void Fire() { ++fired; }
};
SP_REGISTER_COMPONENT(Weapon) {
  type.Field("damage", &Weapon::damage);
  type.Field("range", &Weapon::range);
  type.Field("label", &Weapon::label);
  type.Field("magazine", &Weapon::magazine);
  type.Field("tint", &Weapon::tint);
  type.Method("Fire", &Weapon::Fire);
}

class Shotgun : public Weapon {
 public:
  int pellets = 8;
};
SP_REGISTER_COMPONENT(Shotgun) {
  // Brings in the base type's fields and methods. The inherited fields come before the type's own,
  // so "pellets" is last in AllFields.
  type.Inherits<Weapon>();
  type.Field("pellets", &Shotgun::pellets);
}

TEST(RegistryTest, FieldsReadAndWriteThroughTheirCodecs) {
  const ComponentType* type = ComponentRegistry::Global().Find("Weapon");
  ASSERT_NE(type, nullptr);
  testing::Harness harness;
  auto& weapon = *harness.CreateObject("Gun").AddComponent<Weapon>();
  // The type is compared by address: the lookup by name and the component must lead to the same
  // entry.
  EXPECT_EQ(&weapon.type(), type);

  testing::NoReferences plainFieldsOnly;
  FieldReadContext* noContext = &plainFieldsOnly;
  testing::ReadField(*type->FindField("damage"), weapon, "25", *noContext);
  // Reading a list replaces the default {30, 30}; the new elements are not appended.
  testing::ReadField(*type->FindField("magazine"), weapon, "[1, 2, 3]", *noContext);
  EXPECT_EQ(weapon.damage, 25);
  EXPECT_EQ(weapon.magazine, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(type->FindField("tint")->write(weapon), nlohmann::json::parse("[1.0, 0.0, 0.0, 1.0]"));

  struct Bad {
    const char* field;
    const char* value;
    const char* expected;
  };
  // The integer cases test two different rules. 2.5 and 1e12 are not written as integers, while
  // 4294967296 is one but equals 2^32. Narrowed without a check it would become 0, and
  // 18446744073709551615 would become -1. For a list, the message begins with the index of the bad
  // element.
  const Bad bad[] = {{"damage", "2.5", "an integer"},
                     {"damage", "1e12", "an integer"},
                     {"damage", "4294967296", "an integer that fits 32 bits"},
                     {"damage", "18446744073709551615", "an integer that fits 32 bits"},
                     {"label", "3", "a string"},
                     {"magazine", R"([1, "x"])", "at index 1: an integer"},
                     {"tint", "[1, 0]", "an array of 3 or 4 numbers"}};
  for (const Bad& b : bad) {
    try {
      testing::ReadField(*type->FindField(b.field), weapon, b.value, *noContext);
      ADD_FAILURE() << b.field << " accepted " << b.value;
    } catch (const FieldError& error) {
      EXPECT_EQ(error.expected, b.expected) << b.field;
    }
  }
}

TEST(RegistryTest, DerivedTypesInheritFieldsAndMethodsAndMatchTheBase) {
  const ComponentType& shotgun = ComponentRegistry::Global().Of<Shotgun>();
  EXPECT_EQ(shotgun.name(), "Shotgun");
  ASSERT_NE(shotgun.FindField("damage"), nullptr);
  ASSERT_NE(shotgun.FindMethod("Fire", ArgKind::None), nullptr);
  std::vector<std::string> names;
  for (const FieldInfo* field : shotgun.AllFields()) names.push_back(field->name);
  EXPECT_EQ(names, (std::vector<std::string>{"damage", "range", "label", "magazine", "tint", "pellets"}));

  testing::Harness harness;
  GameObject& object = harness.CreateObject("Gun");
  auto& gun = *object.AddComponent<Shotgun>();
  // The method is found by name through the derived type, although only Weapon registers it.
  object.SendMessage("Fire");
  EXPECT_EQ(gun.fired, 1);
  // Asking for the base type finds the derived component, both through a runtime type entry and
  // through the template.
  EXPECT_EQ(object.GetComponent(ComponentRegistry::Global().Of<Weapon>()), &gun);
  EXPECT_EQ(object.GetComponent<Weapon>(), &gun);
}

TEST(RegistryTest, UnregisteredTypesGetABareEntryNamedAfterTheClass) {
  struct LocalThing : Component {};
  const ComponentType& type = ComponentRegistry::Global().Of<LocalThing>();
  EXPECT_EQ(type.name(), "LocalThing");
  EXPECT_FALSE(type.registered());
  // Of creates an entry on demand, but lookup by name does not return it, so a type must be
  // registered before it can be found by its name.
  EXPECT_EQ(ComponentRegistry::Global().Find("LocalThing"), nullptr);
}

TEST(PrefabTest, InstantiateBuildsAFreshCopyAtAPoseAndWakesIt) {
  testing::Harness harness;
  int awakened = 0;
  struct Counter : Component {
    int* awakened = nullptr;
    glm::vec3 positionAtAwake{0};
    void Awake() override {
      // The pointer is set only after AddComponent returns. If the component woke too early it
      // would still be null, and the wake would go uncounted.
      if (awakened) ++*awakened;
      positionAtAwake = transform().position();
    }
  };
  // Runs once for each copy. It captures the harness and the counter by reference, so both must
  // outlive the prefab.
  CodePrefab popup("Popup", [&](GameObject& root) {
    // The second copy starts with the count already at 1, so the check compares with the value on
    // entry and not with zero.
    int before = awakened;
    root.AddComponent<Counter>()->awakened = &awakened;
    GameObject& label = harness.runtime().CreateDetachedObject("Label");
    label.transform().SetParent(&root.transform());
    EXPECT_EQ(awakened, before) << "nothing wakes while the copy is built";
  });
  GameObject& parent = harness.CreateObject("Canvas");
  GameObject& first = Instantiate(popup, glm::vec3(1, 2, 3), std::nullopt, &parent.transform());
  GameObject& second = Instantiate(popup);
  EXPECT_EQ(awakened, 2);
  EXPECT_NE(&first, &second);
  EXPECT_EQ(first.transform().parent(), &parent.transform());
  EXPECT_EQ(first.GetComponent<Counter>()->positionAtAwake, glm::vec3(1, 2, 3)) << "placed before it wakes";
  EXPECT_TRUE(first.transform().Find("Label") != nullptr);
  EXPECT_TRUE(second.activeInHierarchy());
  // Without a parent the copy goes into the active scene.
  EXPECT_EQ(second.scene(), &harness.runtime().activeScene());
}

}  // namespace
}  // namespace engine
