// The QA runner's commands that change the game's state directly: calls of registered
// methods, component fields set through the registry's codecs, preferences, the clock
// and the scripted adverts.
#include <cfloat>
#include <cstdint>
#include <memory>
#include <optional>

#include "adnet/ScriptedAds.h"
#include "app/EventReporter.h"
#include "app/GameSession.h"
#include "app/QaRunner.h"
#include "app/QaWords.h"
#include "app/ScriptClock.h"
#include "app/UtcTime.h"
#include "engine/core/ComponentType.h"
#include "engine/core/FieldReadContext.h"
#include "engine/core/JsonTape.h"
#include "engine/core/Runtime.h"
#include "engine/scene/JsonPrefab.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/SceneLoadSystem.h"

namespace app {

using qa::Fail;
using qa::NeedWhole;
using qa::NeedWords;
using qa::Quote;
using qa::SplitMember;

namespace {

// bannerAllowed is false for "ads ready", which has setters for interstitial and rewarded adverts
// only, and true for "ads event". An unknown word gives nullopt, and the caller words the message.
std::optional<adnet::AdKind> ParseAdKind(const std::string& word, bool bannerAllowed) {
  if (word == "banner" && bannerAllowed) return adnet::AdKind::Banner;
  if (word == "interstitial") return adnet::AdKind::Interstitial;
  if (word == "rewarded") return adnet::AdKind::RewardedVideo;
  return std::nullopt;
}

// Accepts an event by its name or by its numeric code, trying names first.
std::optional<adnet::AdEvent> ParseAdEvent(const std::string& word) {
  // The eight codes from -1 to 6 are tried in turn, and the word must equal the name exactly. A
  // new event code has to widen this range, the one below and the list in AdsCommand's message.
  for (int code = -1; code <= 6; ++code) {
    auto event = static_cast<adnet::AdEvent>(code);
    if (word == adnet::AdEventName(event)) return event;
  }
  // "3" becomes the event with code 3, while "7" is out of range and gives nullopt.
  if (auto code = ParseWhole(word, -1, 6)) return static_cast<adnet::AdEvent>(*code);
  return std::nullopt;
}

// References in a QA value name objects by path from a scene root, as every other
// command does: {"ref": "Canvas/Title"}, with "component" for a component of it.
class PathReferences final : public engine::FieldReadContext {
 public:
  explicit PathReferences(engine::Runtime& runtime) : runtime_(runtime) {}

  // JSON null clears the reference. Bad input is thrown as a FieldError, the one exception type
  // Set catches and turns into a failure of the script line.
  engine::GameObject* ResolveObject(const engine::JsonValue& value) override {
    if (value.isNull()) return nullptr;
    std::optional<engine::JsonValue> path = value.Find("ref");
    if (!path || !path->isString()) throw engine::FieldError{"null or {\"ref\": \"PATH\"}"};
    const std::string text(path->string());
    engine::GameObject* object = engine::ScriptedPointer::Find(runtime_, text);
    // The second argument says where inside the value the fault lies; Set appends it to the
    // message as " at /ref".
    if (object == nullptr) throw engine::FieldError{"a path to an object; none is at " + text, "/ref"};
    return object;
  }
  // Finds the object first through ResolveObject, so null and bad paths behave the same for both
  // kinds of reference, then picks a component that the field can hold.
  void* ResolveComponent(const engine::JsonValue& value, const engine::ComponentQuery& query) override {
    engine::GameObject* object = ResolveObject(value);
    if (object == nullptr) return nullptr;
    // Without "component" the first component that the cast accepts is taken. With it the
    // component's own type name must match exactly, so a derived type has to be named itself and
    // not by its base.
    std::optional<engine::JsonValue> wanted = value.Find("component");
    for (size_t i = 0; i < object->componentCount(); ++i) {
      engine::Component& candidate = object->componentAt(i);
      // A "component" that is not a string rejects every candidate, so the search ends in the
      // error below rather than ignoring the key.
      if (wanted && (!wanted->isString() || candidate.type().name() != wanted->string())) continue;
      // The pointer returned must be the cast's result, not the candidate's address: the caller
      // receives a bare void*, and the two addresses can differ for a type with several bases.
      if (void* cast = query.cast(candidate)) return cast;
    }
    throw engine::FieldError{"an object with such a component", "/ref"};
  }
  std::shared_ptr<const engine::Prefab> ResolvePrefab(const engine::JsonValue& value) override {
    if (value.isNull()) return nullptr;
    std::optional<engine::JsonValue> name = value.Find("prefab");
    if (!name || !name->isString()) throw engine::FieldError{"null or {\"prefab\": \"Name\"}"};
    try {
      return runtime_.GetSystem<engine::SceneLoadSystem>().prefabs().Get(std::string(name->string()));
    } catch (const std::exception& fault) {
      // Whatever standard exception the prefab lookup throws is rewrapped as a FieldError, because
      // Set catches nothing else; the original reason stays in the text.
      throw engine::FieldError{std::string("a prefab that loads (") + fault.what() + ")", "/prefab"};
    }
  }

 private:
  engine::Runtime& runtime_;
};

}  // namespace

// A name may stand for several methods that differ in the kind of argument. The number of words,
// and then the spelling of ARG, decides which of them is called.
void QaRunner::Call(const QaLine& line) {
  NeedWords(line, 3, 4, "call PATH COMPONENT.METHOD [ARG]");
  engine::GameObject& object = RequireObject(line.words[1]);
  auto [componentName, methodName] = SplitMember(line.words[2], "METHOD");
  engine::Component* component = &RequireComponent(object, line.words[1], componentName);
  std::vector<const engine::MethodInfo*> methods = component->type().FindMethods(methodName);
  if (methods.empty()) {
    std::string known;
    for (const engine::MethodInfo* method : component->type().AllMethods()) known += (known.empty() ? "" : ", ") + method->name;
    Fail(componentName + " has no method " + Quote(methodName) + (known.empty() ? " (it has none)" : " (it has " + known + ")"));
  }
  // Gives the first method of that name taking this kind of argument, or null when there is none.
  auto takes = [&methods](engine::ArgKind kind) -> const engine::MethodInfo* {
    for (const engine::MethodInfo* method : methods)
      if (method->arg == kind) return method;
    return nullptr;
  };
  const engine::MethodInfo* chosen = nullptr;
  engine::MethodArg argument;
  if (line.words.size() == 3) {
    chosen = takes(engine::ArgKind::None);
    // Only the first method's kind is named here, even when there are several.
    if (chosen == nullptr) Fail(methodName + " needs an argument (" + engine::ArgKindName(methods.front()->arg) + ")");
  } else {
    // The first kind the method takes that the word reads as, in this order.
    const std::string& text = line.words[3];
    // The order matters where a word reads as more than one kind. "1" goes to an Int method if
    // there is one, else to a Float method, else, if only a String method exists, as the text "1".
    // "3000000000" does not fit an Int and moves on to Float.
    if (auto* method = takes(engine::ArgKind::Int); method && ParseWhole(text, INT32_MIN, INT32_MAX)) {
      chosen = method;
      // ParseWhole returns 64 bits; the range tested in the condition makes this narrowing
      // lossless.
      argument = static_cast<int>(*ParseWhole(text, INT32_MIN, INT32_MAX));
    } else if (auto* floatMethod = takes(engine::ArgKind::Float); floatMethod && ParseDecimal(text, -FLT_MAX, FLT_MAX)) {
      chosen = floatMethod;
      argument = static_cast<float>(*ParseDecimal(text, -FLT_MAX, FLT_MAX));
    } else if (auto* boolMethod = takes(engine::ArgKind::Bool); boolMethod && (text == "true" || text == "false")) {
      chosen = boolMethod;
      argument = text == "true";
    } else if (auto* objectMethod = takes(engine::ArgKind::Object); objectMethod && pointer_.Find(text) != nullptr) {
      // An Object method is chosen only when the path finds something. Otherwise the word can
      // still go to a String method of the same name, or ends in the failure below.
      chosen = objectMethod;
      argument = pointer_.Find(text);
    } else if (auto* stringMethod = takes(engine::ArgKind::String)) {
      // String comes last because it accepts any word, and earlier it would hide the other kinds.
      chosen = stringMethod;
      argument = text;
    } else {
      std::string kinds;
      for (const engine::MethodInfo* method : methods) kinds += (kinds.empty() ? "" : " or ") + std::string(engine::ArgKindName(method->arg));
      Fail(methodName + " takes " + kinds + " (a whole number within 32 bits, a float, true or false, an object's path, a text), and " +
           Quote(text) + " is not one");
    }
  }
  session_.runtime().CallMethod(*component, *chosen, argument, "QA call");
  // Lets the event reporter look straight after the call, before any later line steps a frame.
  events_.Observe();
}

// Sets a field through the same codec that reads scene files, so VALUE has to have the shape the
// field has in a scene, except that references are given as paths.
void QaRunner::Set(const QaLine& line) {
  NeedWords(line, 4, 4, "set PATH COMPONENT.FIELD VALUE");
  engine::GameObject& object = RequireObject(line.words[1]);
  auto [typeName, fieldName] = SplitMember(line.words[2], "FIELD");
  engine::Component& component = RequireComponent(object, line.words[1], typeName);
  const engine::FieldInfo& field = qa::RequireField(component, typeName, fieldName);
  const nlohmann::json value = qa::ValueOf(line.words[3]);
  // Fields read what a scene file holds; the value is written out and read back as one.
  const engine::JsonTape tape = engine::JsonTape::Parse(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  // Supplies the path lookup for references in the value; the codec calls back into it while it
  // reads.
  PathReferences references(session_.runtime());
  try {
    field.read(component, tape.root(), references);
  } catch (const engine::FieldError& fault) {
    // Reads, for instance, as "Type.field (its type) needs a path to an object; none is at
    // Canvas/X at /ref, found ...". The place is left out when the fault concerns the whole value.
    Fail(typeName + "." + fieldName + " (" + field.typeName + ") needs " + fault.expected + (fault.where.empty() ? "" : " at " + fault.where) +
         ", found " + engine::DescribeJsonValue(value));
  }
  events_.Observe();
}

void QaRunner::PrefsCommand(const QaLine& line) {
  // This first count only makes sure that the action and the key exist; each action then checks
  // its own exact count, three words for delete and four for set.
  NeedWords(line, 3, 4, "prefs set KEY INT|FLOAT, or prefs delete KEY");
  engine::PrefStore& prefs = session_.runtime().prefs();
  const std::string& action = line.words[1];
  if (action == "delete") {
    NeedWords(line, 3, 3, "prefs delete KEY");
    prefs.DeleteKey(line.words[2]);
    return;
  }
  if (action != "set") Fail("expected prefs set or prefs delete, found " + Quote(action));
  NeedWords(line, 4, 4, "prefs set KEY INT|FLOAT");
  const std::string& value = line.words[3];
  // The wide 64-bit range only decides that the word is an integer; NeedWhole then applies the
  // 32-bit limit. So "3000000000" is held to that limit instead of slipping into the float branch
  // and being stored as a float.
  if (ParseWhole(value, INT64_MIN, INT64_MAX)) {
    prefs.SetInt(line.words[2], static_cast<std::int32_t>(NeedWhole(value, INT32_MIN, INT32_MAX, "a 32-bit integer")));
  } else if (ParseDecimal(value, -DBL_MAX, DBL_MAX)) {
    prefs.SetFloat(line.words[2], qa::NeedFloat(value, "a float"));
  } else {
    Fail("expected an integer or a float, found " + Quote(value));
  }
}

void QaRunner::ClockCommand(const QaLine& line) {
  NeedWords(line, 2, 2, "clock ISO8601 (2026-01-31T08:00:00Z)");
  auto point = ParseUtcTime(line.words[1]);
  // The time is dereferenced below, which relies on Fail not returning.
  if (!point) Fail("expected a UTC time such as 2026-01-31T08:00:00Z, found " + Quote(line.words[1]));
  engine::Runtime& runtime = session_.runtime();
  // The runtime takes ownership of the new clock. Each clock command builds a fresh one from the
  // given time and the runtime's present time, so a script may set the clock repeatedly.
  runtime.SetClock(std::make_unique<ScriptClock>(*point, runtime.time()));
}

void QaRunner::AdsCommand(const QaLine& line) {
  adnet::ScriptedAds* ads = session_.scriptedAds();
  if (ads == nullptr) Fail("the scripted advert network is not installed");
  if (line.words.size() >= 2 && line.words[1] == "ready") {
    NeedWords(line, 4, 4, "ads ready interstitial|rewarded true|false");
    auto kind = ParseAdKind(line.words[2], false);
    if (!kind) Fail("expected interstitial or rewarded, found " + Quote(line.words[2]));
    const std::string& ready = line.words[3];
    // Checked first because the setters below compare with "true" only, and a mistyped word would
    // otherwise count as false.
    if (ready != "true" && ready != "false") Fail("expected true or false, found " + Quote(ready));
    if (*kind == adnet::AdKind::Interstitial) {
      ads->SetInterstitialReady(ready == "true");
    } else {
      ads->SetRewardedReady(ready == "true");
    }
    return;
  }
  if (line.words.size() >= 2 && line.words[1] == "event") {
    // Only a minimum is checked, since the error text may run to any number of words.
    if (line.words.size() < 4) Fail("expected ads event banner|interstitial|rewarded KIND [ERROR TEXT]");
    auto kind = ParseAdKind(line.words[2], true);
    if (!kind) Fail("expected banner, interstitial or rewarded, found " + Quote(line.words[2]));
    auto event = ParseAdEvent(line.words[3]);
    if (!event) Fail("expected an advert event (LoadFailure, Close, Finish, Click, Loaded, ShowSuccess, ShowFailure, Purchase), found " + Quote(line.words[3]));
    std::string errorText;
    // The remaining words are joined with single spaces, so an unquoted "no fill" arrives whole.
    // Quotes are needed only to keep wider spacing or a # sign. With no words left the text is
    // empty.
    for (size_t i = 4; i < line.words.size(); ++i) errorText += (i > 4 ? " " : "") + line.words[i];
    // An event that nobody listens for fails the line, so a script cannot go on as if the game had
    // received it.
    if (!ads->Emit(*kind, *event, errorText))
      Fail(std::string("nothing listens for ") + adnet::AdKindName(*kind) + " events yet (the game set no callback)");
    events_.Observe();
    return;
  }
  // Reached by a bare "ads" as well as by an unknown second word, because both branches above test
  // the word count first.
  Fail("expected ads ready or ads event");
}

}  // namespace app
