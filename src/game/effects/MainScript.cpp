/*
 * Start caches the animator before Update uses it; the key tests are separate ifs, so each key
 * pressed that frame makes its own Play call.
 */
#include "game/effects/MainScript.h"

#include "engine/input/Input.h"

namespace game {

using engine::Input;
using engine::KeyCode;

SP_REGISTER_COMPONENT(MainScript) {}

void MainScript::Start() { animator = GetComponent<engine::Animator>(); }

void MainScript::Update() {
  if (Input::GetKeyDown(KeyCode::UpArrow)) animator->Play("anim_idle");
  if (Input::GetKeyDown("space")) animator->Play("anim_open");
  if (Input::GetKeyDown(KeyCode::DownArrow)) animator->Play("anim_fall");
}

}  // namespace game
