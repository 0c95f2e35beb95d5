/*
 * Forwards static input calls to the input system of the current runtime. The system is looked up
 * afresh on each call, so answers follow whichever runtime is current and nothing is cached here.
 * Mouse buttons are translated to key codes and share the key queries, while touches are read by
 * count and index.
 */
#include "engine/input/Input.h"

#include <stdexcept>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"

namespace engine {

InputSystem& Input::system() { return Runtime::Current().GetSystem<InputSystem>(); }

float Input::GetAxis(std::string_view name) { return system().GetAxis(name); }
float Input::GetAxisRaw(std::string_view name) { return system().GetAxisRaw(name); }
bool Input::GetButton(std::string_view name) { return system().GetButton(name); }
bool Input::GetButtonDown(std::string_view name) { return system().GetButtonDown(name); }
bool Input::GetButtonUp(std::string_view name) { return system().GetButtonUp(name); }

bool Input::GetKey(KeyCode key) { return system().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return system().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return system().GetKeyUp(key); }
bool Input::GetKey(std::string_view keyName) { return system().GetKey(keyName); }
bool Input::GetKeyDown(std::string_view keyName) { return system().GetKeyDown(keyName); }
bool Input::GetKeyUp(std::string_view keyName) { return system().GetKeyUp(keyName); }
bool Input::anyKey() { return system().anyKey(); }
bool Input::anyKeyDown() { return system().anyKeyDown(); }

// Because the primary button is read as a key, it also reads as held while a finger is standing in
// for the mouse.
bool Input::GetMouseButton(int button) { return system().GetKey(MouseButtonKey(button)); }
bool Input::GetMouseButtonDown(int button) { return system().GetKeyDown(MouseButtonKey(button)); }
bool Input::GetMouseButtonUp(int button) { return system().GetKeyUp(MouseButtonKey(button)); }
glm::vec2 Input::mousePosition() { return system().mousePosition(); }
glm::vec2 Input::mouseScrollDelta() { return system().mouseScrollDelta(); }

int Input::touchCount() { return static_cast<int>(system().touches().size()); }

// Returns a copy, which stays valid when the touch list changes next frame.
Touch Input::GetTouch(int index) {
  const auto& touches = system().touches();
  // Comparing as signed ints catches negative indexes before the cast below. With two touches, 0
  // and 1 pass and 2 throws.
  if (index < 0 || index >= static_cast<int>(touches.size()))
    throw std::out_of_range("touch index " + std::to_string(index) + " is out of range (" +
                            std::to_string(touches.size()) + " touches)");
  return touches[static_cast<size_t>(index)];
}

}  // namespace engine
