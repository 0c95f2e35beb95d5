// Application services: quitting, opening a web address, the screen's sleep timeout.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The runtime's application state; the Application facade reaches it.
struct ApplicationState {
  /// Opens a URL; the default starts the system browser. Tests replace it.
  std::function<bool(const std::string&)> urlOpener;
  std::vector<std::string> openedUrls;
  bool quitRequested = false;
  int sleepTimeout = -2;  // SystemSetting: the platform's own
};

class Application {
 public:
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;

  /// Asks the front end to end the run after this frame.
  static void Quit();
  static bool isQuitRequested();
  /// Opens an http or https address in the system browser; any other scheme, or text
  /// with control characters, is refused with a log line. False when refused or failed.
  static bool OpenURL(std::string_view url);
  static int sleepTimeout();
  static void SetSleepTimeout(int timeout);

  /// Starts xdg-open (or open on macOS) with the URL as its single argument, never
  /// through a shell. False when the program could not be started.
  static bool LaunchBrowser(const std::string& url);
  /// True for an http or https address without spaces or control characters.
  static bool IsOpenableUrl(std::string_view url);
};

}  // namespace engine
