// How the screenshot tests get a real window: SDL's offscreen driver (EGL, no X server)
// when it works, else an Xvfb server the tests start themselves. Chosen once per test
// program; when neither works, reason() says why for the skip message.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace render {

class DisplayBackend {
 public:
  /// The backend for this process, set up on first use (environment variables included).
  static DisplayBackend& Get();
  ~DisplayBackend();

  bool available() const { return available_; }
  /// "offscreen" or "Xvfb :1"
  const std::string& name() const { return name_; }
  const std::string& reason() const { return reason_; }
  /// The environment a child process needs to open its window the same way.
  std::map<std::string, std::optional<std::string>> childEnvironment() const;
  /// An Xvfb display for a child process (started if needed), or "" when Xvfb cannot run.
  std::string xvfbDisplay();

 private:
  DisplayBackend();
  bool TryWindow(std::string& error);
  bool StartXvfb(std::string& error);

  bool available_ = false;
  std::string name_;
  std::string reason_;
  std::string display_;
  int xvfbPid_ = -1;
};

}  // namespace render
