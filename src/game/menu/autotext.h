// A UI text that types a fixed sentence into itself, one character every 0.1 s of game
// time, appended to whatever the text already holds.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace game {

class autotext : public engine::Component {
 public:
  /// The characters of the sentence, set before the first frame.
  std::vector<std::string> lst_char;
  /// The Text on the same object, found before the first frame.
  engine::Ref<engine::Text> txt;

  void Start() override;
  engine::Routine AutoType();

  const std::string& sentence() const { return myString; }

 private:
  std::string myString = "Hi this is My first Typing Test! Take 1.";
};

}  // namespace game
