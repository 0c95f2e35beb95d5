/*
 * Splits a sentence into characters once, then lets a routine append them one at a time.
 */
#include "game/menu/autotext.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/menu/TextCharacters.h"

namespace game {

SP_REGISTER_COMPONENT(autotext) { type.Routine("AutoType", &autotext::AutoType); }

void autotext::Start() {
  txt = GetComponent<engine::Text>();
  lst_char = TextCharacters::Split(myString);
  // Comes last because the routine reads both txt and lst_char.
  StartRoutine("AutoType");
}

engine::Routine autotext::AutoType() {
  for (size_t i = 0; i < lst_char.size(); ++i) {
    engine::Text& text = *txt;
    text.text = text.text + lst_char[i];
    co_await engine::WaitForSeconds{TextCharacters::TypeIntervalSeconds};
  }
}

}  // namespace game
