#include "engine/core/Application.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {
// In a page the browser is already there: a new tab, cut off from the game's page. Under
// node there is none. Browsers allow it shortly after the click that asked for it.
EM_JS(int, OpenInNewTab, (const char* url), {
  if (typeof window === 'undefined') return 0;
  var tab = window.open(UTF8ToString(url), '_blank');
  if (!tab) return 0;
  tab.opener = null;
  return 1;
});
}  // namespace
#endif

void Application::Quit() { Runtime::Current().application().quitRequested = true; }

bool Application::isQuitRequested() { return Runtime::Current().application().quitRequested; }

bool Application::IsOpenableUrl(std::string_view url) {
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  if (!startsWith("https://") && !startsWith("http://")) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

bool Application::OpenURL(std::string_view url) {
  std::string address(url);
  if (!IsOpenableUrl(address)) {
    Log::Error("OpenURL refused \"" + address + "\": only http and https addresses are opened");
    return false;
  }
  ApplicationState& state = Runtime::Current().application();
  state.openedUrls.push_back(address);
  return state.urlOpener ? state.urlOpener(address) : LaunchBrowser(address);
}

bool Application::LaunchBrowser(const std::string& url) {
#ifdef __EMSCRIPTEN__
  if (OpenInNewTab(url.c_str()) != 0) return true;
  Log::Error("OpenURL: the browser opened no tab for " + url);
  return false;
#else
#ifdef __APPLE__
  const char* program = "open";
#else
  const char* program = "xdg-open";
#endif
  std::string programName = program;
  std::string argument = url;
  char* argv[] = {programName.data(), argument.data(), nullptr};
  pid_t child = 0;
  int result = posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
  if (result != 0) {
    Log::Error(std::string("OpenURL: could not start ") + program);
    return false;
  }
  // The launcher exits quickly; reap the ones that have, so none stays a zombie. The
  // process-wide SIGCHLD setting is left alone, since other code waits for its children.
  static std::vector<pid_t> launched;
  launched.push_back(child);
  std::erase_if(launched, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
  return true;
#endif
}

int Application::sleepTimeout() { return Runtime::Current().application().sleepTimeout; }

void Application::SetSleepTimeout(int timeout) { Runtime::Current().application().sleepTimeout = timeout; }

}  // namespace engine
