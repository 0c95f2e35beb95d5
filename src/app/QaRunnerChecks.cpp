// The QA runner's checks of what a player would see (texts, active and absent objects,
// preferences, component fields, log lines, the scene) and its print command.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string_view>
#include <utility>

#include "app/GameSession.h"
#include "app/QaRunner.h"
#include "app/QaWords.h"
#include "engine/core/Runtime.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace app {

using qa::Fail;
using qa::NeedWords;
using qa::Quote;

namespace {

using Check = void (QaRunner::*)(const QaLine&);

/// A value for a failure line: whole when short, cut when long.
std::string Shown(const nlohmann::json& value) {
  // The limit counts bytes of the dumped text, and the dots come on top: 300 bytes are shown
  // whole, 301 become the first 300 plus "...".
  constexpr size_t kShown = 300;
  // The indent of -1 keeps the dump on one line. The replace handler puts a substitute character
  // where a string is not valid UTF-8; the default handler would throw here, and the failure being
  // reported would be lost.
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return text.size() > kShown ? text.substr(0, kShown) + "..." : text;
}

// The tolerance is absolute for small numbers and relative for large ones: up to a magnitude of 1
// the two may differ by 0.000001, and a wanted 1000 allows 0.001. This lets a float field holding
// 0.1, which widens to about 0.1000000015, match the double 0.1. A NaN matches nothing, since its
// comparison is false.
bool Near(double found, double wanted) { return std::abs(found - wanted) <= 1e-6 * std::max(1.0, std::abs(wanted)); }

}  // namespace

// Picks the check by the second word. The text check is handled apart from the table because it
// also takes the negated flag, so its signature does not fit Check.
void QaRunner::Expect(const QaLine& line) {
  // A bare "expect" gives an empty name, which matches no check and ends in the failure at the
  // bottom instead of reading past the words.
  const std::string what = line.words.size() >= 2 ? line.words[1] : "";
  if (what == "text") return ExpectText(line, false);
  if (what == "not" && line.words.size() >= 3 && line.words[2] == "text") return ExpectText(line, true);
  // A new check needs its entry here and its name in the message below, which is written out by
  // hand.
  static const std::pair<std::string_view, Check> kChecks[] = {
      {"active", &QaRunner::ExpectActive}, {"absent", &QaRunner::ExpectAbsent}, {"pref", &QaRunner::ExpectPref},
      {"field", &QaRunner::ExpectField},   {"log", &QaRunner::ExpectLog},       {"scene", &QaRunner::ExpectScene},
  };
  for (const auto& [name, check] : kChecks)
    if (what == name) return (this->*check)(line);
  // "expect not" followed by anything but text lands here too, and is reported as found "not".
  Fail("expected expect text, not text, active, absent, pref, field, log or scene, found " + Quote(what));
}

void QaRunner::ExpectText(const QaLine& line, bool negated) {
  // "expect text PATH TEXT" has four words with the path at index 2; the extra "not" makes it five
  // and moves the path to 3. The word count below follows from the same index.
  const size_t at = negated ? 3 : 2;  // where the path is
  NeedWords(line, at + 2, at + 2, negated ? "expect not text PATH \"TEXT\"" : "expect text PATH \"TEXT\"");
  const std::string& path = line.words[at];
  const std::string& wanted = line.words[at + 1];
  // GetComponent gives null when the object has no Text. The comparisons below dereference the
  // pointer, so they rely on Fail not returning.
  auto* text = RequireObject(path).GetComponent<engine::Text>();
  if (text == nullptr) Fail(path + " has no Text");
  // The whole string must be equal, including case and spaces; a part of the text is not enough.
  if (!negated && text->text != wanted) Fail("expected " + Quote(wanted) + ", found " + Quote(text->text));
  if (negated && text->text == wanted) Fail("expected a text other than " + Quote(wanted) + ", found that one");
}

void QaRunner::ExpectActive(const QaLine& line) {
  NeedWords(line, 4, 4, "expect active PATH true|false");
  const std::string& wanted = line.words[3];
  // Checked before the comparison below, which treats every word but "true" as false: without
  // this, "expect active PATH yes" would pass for an inactive object.
  if (wanted != "true" && wanted != "false") Fail("expected true or false, found " + Quote(wanted));
  engine::GameObject& object = RequireObject(line.words[2]);
  bool active = object.activeInHierarchy();
  if (active != (wanted == "true")) {
    std::string found = active ? "true" : "false";
    // An object counts as active only when its parents are too. If its own flag is on and it is
    // still inactive, the cause lies above it, and the message says so.
    if (!active && object.activeSelf()) found += " (its own flag is on; a parent is inactive)";
    Fail("expected " + wanted + ", found " + found);
  }
}

// Passes both when nothing is at the path and when the object there is inactive, itself or through
// a parent. That is why it uses Find, whose null is a success here, and not RequireObject.
void QaRunner::ExpectAbsent(const QaLine& line) {
  NeedWords(line, 3, 3, "expect absent PATH");
  const std::string& path = line.words[2];
  engine::GameObject* object = pointer_.Find(path);
  if (object == nullptr || !object->activeInHierarchy()) return;
  std::string components;
  for (size_t i = 0; i < object->componentCount(); ++i) components += (i ? ", " : "") + object->componentAt(i).type().name();
  Fail("expected no active object at " + path + ", found one (" + components + ")");
}

// The spelling of VALUE chooses the getter: "5" is compared with GetInt, "5.0" with GetFloat.
void QaRunner::ExpectPref(const QaLine& line) {
  NeedWords(line, 4, 4, "expect pref KEY VALUE");
  const std::string& key = line.words[2];
  const std::string& value = line.words[3];
  engine::PrefStore& prefs = session_.runtime().prefs();
  // This text only serves the failure messages. A nonzero integer reading is shown first, then a
  // nonzero float. A missing key does not fail by itself: the comparisons below use whatever the
  // getters return for it.
  std::string found = !prefs.HasKey(key)          ? "no such key (reads 0)"
                      : prefs.GetInt(key) != 0    ? std::to_string(prefs.GetInt(key))
                      : prefs.GetFloat(key) != 0 ? FormatNumber(prefs.GetFloat(key)) + " (a float)"
                                                  : "0";
  // A whole number outside 32 bits is not accepted here and falls through to the float branch, so
  // "3000000000" is compared with GetFloat.
  if (auto whole = ParseWhole(value, INT32_MIN, INT32_MAX)) {
    if (prefs.GetInt(key) != *whole) Fail("expected " + value + ", found " + found);
  } else if (auto real = ParseDecimal(value, -FLT_MAX, FLT_MAX)) {
    if (!Near(prefs.GetFloat(key), *real)) Fail("expected " + value + ", found " + found);
  } else {
    Fail("expected a 32-bit integer or float to compare with, found " + Quote(value));
  }
}

// Searches the log from the start of the run, not from the previous command, so an old line can
// satisfy a later expectation. The match is a case-sensitive substring.
void QaRunner::ExpectLog(const QaLine& line) {
  NeedWords(line, 3, 3, "expect log \"SUBSTRING\"");
  for (const std::string& logged : logLines_)
    if (logged.find(line.words[2]) != std::string::npos) return;
  Fail("no log line so far contains " + Quote(line.words[2]) + " (" + std::to_string(logLines_.size()) + " lines)");
}

void QaRunner::ExpectField(const QaLine& line) {
  NeedWords(line, 5, 5, "expect field PATH COMPONENT.FIELD VALUE");
  engine::GameObject& object = RequireObject(line.words[2]);
  auto [typeName, fieldName] = qa::SplitMember(line.words[3], "FIELD");
  engine::Component& component = RequireComponent(object, line.words[2], typeName);
  // The field's registered codec writes it out as JSON, so both sides are compared in the form a
  // script can spell, whatever the field's C++ type.
  const nlohmann::json found = qa::RequireField(component, typeName, fieldName).write(component);
  const nlohmann::json wanted = qa::ValueOf(line.words[4]);
  // The tolerance applies only when the whole value is a number. Numbers inside an array or object
  // have to be equal exactly, because there the plain JSON comparison decides.
  bool same = found == wanted || (found.is_number() && wanted.is_number() && Near(found.get<double>(), wanted.get<double>()));
  if (!same) Fail("expected " + Shown(wanted) + ", found " + Shown(found));
}

void QaRunner::ExpectScene(const QaLine& line) {
  NeedWords(line, 3, 3, "expect scene NAME");
  const std::string& active = session_.runtime().activeScene().name();
  if (active != line.words[2]) Fail("expected " + line.words[2] + ", found " + active);
}

void QaRunner::PrintObject(const QaLine& line) {
  NeedWords(line, 2, 2, "print PATH");
  engine::GameObject& object = RequireObject(line.words[1]);
  std::string out = qa::PathOf(object) + ": active " + (object.activeInHierarchy() ? "true" : "false");
  // The own flag is printed only when it differs from the effective state, which happens when the
  // object is switched on under an inactive parent.
  if (object.activeSelf() != object.activeInHierarchy()) out += std::string(" (own flag ") + (object.activeSelf() ? "true" : "false") + ")";
  if (auto* text = object.GetComponent<engine::Text>()) out += ", text " + Quote(text->text);
  // The state a tester checks by eye: what a widget or a sound holds now.
  if (auto* slider = object.GetComponent<engine::Slider>()) out += ", value " + FormatNumber(slider->value());
  if (auto* toggle = object.GetComponent<engine::Toggle>()) out += std::string(", isOn ") + (toggle->isOn() ? "true" : "false");
  if (auto* button = object.GetComponent<engine::Button>()) out += std::string(", interactable ") + (button->interactable ? "true" : "false");
  // The fill amount is left out for other image types, even though the component has one.
  if (auto* image = object.GetComponent<engine::Image>(); image != nullptr && image->imageType == engine::ImageType::Filled)
    out += ", fill " + FormatNumber(image->fillAmount());
  if (auto* sound = object.GetComponent<engine::AudioSource>())
    out += ", volume " + FormatNumber(sound->volume()) + (sound->isPlaying() ? " (playing)" : "");
  out += ", components:";
  for (size_t i = 0; i < object.componentCount(); ++i) {
    engine::Component& component = object.componentAt(i);
    out += (i ? ", " : " ") + component.type().name();
    if (!component.enabled()) out += " (disabled)";
  }
  out += ", children: " + std::to_string(object.transform().childCount());
  print_(out);
}

}  // namespace app
