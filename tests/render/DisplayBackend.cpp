#include "DisplayBackend.h"

#include <signal.h>
#include <spawn.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "render/RenderError.h"
#include "render/Window.h"

extern char** environ;

namespace render {

DisplayBackend& DisplayBackend::Get() {
  static DisplayBackend backend;
  return backend;
}

DisplayBackend::DisplayBackend() {
  // SDL unloads the GL libraries with the last window, and Mesa keeps a few allocations
  // until the process ends; unloaded, their code cannot be named to LeakSanitizer's
  // suppressions (lsan.supp). Held here, they stay loaded and nameable.
  for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0",
                              "libGLdispatch.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  std::string offscreenError, xvfbError;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (TryWindow(offscreenError)) {
    available_ = true;
    name_ = "offscreen";
    return;
  }
  if (StartXvfb(xvfbError)) {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("DISPLAY", display_.c_str(), 1);
    if (TryWindow(xvfbError)) {
      available_ = true;
      name_ = "Xvfb " + display_;
      return;
    }
  }
  unsetenv("SDL_VIDEODRIVER");
  reason_ = "no window can be opened here: SDL's offscreen driver failed (" + offscreenError + ") and Xvfb failed (" + xvfbError +
            "); install xvfb, xauth, libgl1-mesa-dri and libegl-mesa0 (scripts/install-deps.sh)";
}

DisplayBackend::~DisplayBackend() {
  if (xvfbPid_ > 0) {
    kill(xvfbPid_, SIGTERM);
    waitpid(xvfbPid_, nullptr, 0);
  }
}

bool DisplayBackend::TryWindow(std::string& error) {
  try {
    WindowOptions options;
    options.size = {64, 64};
    options.hidden = true;
    options.vsync = false;
    SDL_Init(SDL_INIT_EVENTS);
    auto window = Window::Open(options);
    return true;
  } catch (const RenderError& fault) {
    error = fault.what();
    return false;
  }
}

bool DisplayBackend::StartXvfb(std::string& error) {
  if (!display_.empty()) return true;
  const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
  std::string program;
  for (const char* candidate : candidates)
    if (access(candidate, X_OK) == 0) program = candidate;
  if (program.empty()) {
    error = "no Xvfb program";
    return false;
  }
  // Xvfb picks a free display number itself and writes it to the pipe once it serves:
  // test programs run in parallel, and a number chosen here from the lock files could be
  // taken by another's server between the check and the start.
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) {
    error = "cannot make a pipe for Xvfb";
    return false;
  }
  constexpr int kChildFd = 3;
  std::vector<std::string> args = {program, "-displayfd", std::to_string(kChildFd), "-screen", "0", "1280x720x24",
                                   "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, ready[1], kChildFd);  // dup2 clears close-on-exec
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ready[1]);
  if (spawned != 0) {
    close(ready[0]);
    error = "cannot start Xvfb";
    return false;
  }
  std::string number;
  pollfd wait{ready[0], POLLIN, 0};
  char c = 0;
  while (poll(&wait, 1, 10000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  if (c != '\n' || number.empty()) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    error = "Xvfb did not report a display within 10 s";
    return false;
  }
  xvfbPid_ = pid;
  display_ = ":" + number;
  return true;
}

std::string DisplayBackend::xvfbDisplay() {
  std::string error;
  return StartXvfb(error) ? display_ : "";
}

std::map<std::string, std::optional<std::string>> DisplayBackend::childEnvironment() const {
  if (name_ == "offscreen") return {{"SDL_VIDEODRIVER", "offscreen"}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
  return {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", display_}, {"WAYLAND_DISPLAY", std::nullopt}};
}

}  // namespace render
