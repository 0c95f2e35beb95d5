// Reads a field value that is a JSON object of named members (an audio clip, a
// gradient, a material) strictly: a member of the wrong type or an unknown member stops
// the load, and the fault says where inside the value it is.
//
//   ObjectReader reader(value, "an audio clip {\"name\", \"length\"}", context);
//   reader.Required("name", out.name);
//   reader.Optional("length", out.length);
//   reader.Finish();
#pragma once

#include <set>
#include <string>

#include "engine/core/FieldCodec.h"

namespace engine {

class ObjectReader {
 public:
  /// Throws FieldError{expected} unless value is an object.
  ObjectReader(const JsonValue& value, std::string expected, FieldReadContext& context)
      : value_(value), expected_(std::move(expected)), context_(context) {
    if (!value_.isObject()) throw FieldError{expected_};
  }

  template <class T>
  void Required(const char* key, T& out) {
    if (!value_.Find(key)) throw FieldError{expected_ + " with \"" + key + "\""};
    Optional(key, out);
  }

  template <class T>
  void Optional(const char* key, T& out) {
    seen_.insert(key);
    std::optional<JsonValue> member = value_.Find(key);
    if (!member) return;
    try {
      FieldCodec<T>::Read(*member, out, context_);
    } catch (FieldError& error) {
      error.where = "/" + std::string(key) + error.where;
      throw;
    }
  }

  /// Marks a member that the caller reads itself, so Finish accepts it.
  void Custom(const char* key) { seen_.insert(key); }

  /// Throws FieldError for a member that no Required, Optional or Custom named.
  void Finish() const {
    for (JsonMember member : value_.members()) {
      if (!seen_.contains(member.key))
        throw FieldError{expected_ + " without the unknown member \"" + std::string(member.key) + "\"",
                         "/" + std::string(member.key)};
    }
  }

 private:
  JsonValue value_;
  std::string expected_;
  FieldReadContext& context_;
  std::set<std::string, std::less<>> seen_;
};

}  // namespace engine
