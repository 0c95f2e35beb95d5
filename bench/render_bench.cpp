// The front end's figures. Frames of a level-sized scene (200 meshes, 60 characters of
// three meshes each, a sun and six lamps, three particle effects, a HUD of texts, bars and
// buttons) at 1280x720 in a real window on Mesa's software renderer: the median and 99th
// percentile frame, drawn and finished; the same for the busiest mission of the harbour
// map (Level2) with the autoplay bot at the controls, at each quality level; the time a
// level takes to load and draw its first frame with every model and texture on the GPU.
// And the game as a player starts it: the time to the first drawn frame and the peak
// memory, windowed and headless, and the peak memory of the busiest mission rendered.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/DirectoryAssetFolder.h"
#include "engine/scene/SceneLoadSystem.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameHooks.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/menu/MissionLaunch.h"
#include "render/Gl.h"
#include "render/Renderer.h"
#include "render/Window.h"

#include "LevelScenes.h"

// Measures drawing and start-up in two ways. The start-up and peak-memory benchmarks launch the
// built game as a child process through StartGame and read its log and resource usage. The frame
// and load benchmarks work in this process: OpenWindow makes a window and renderer, a harness
// holds either the scene from BuildLevel or a launched mission, and each draw is finished before
// the clock is read. Failures travel back as an exit code or an error text and end in
// SkipWithError. The child launches are registered first, and that order has to stay.
extern char** environ;

namespace bench {

namespace {

using engine::GameObject;

void Mesh(GameObject& object, engine::MeshShape shape, engine::Color color) {
  auto* renderer = object.AddComponent<engine::MeshRenderer>();
  renderer->mesh = shape;
  renderer->material.SetColor(color);
}

// Position and scale are local to the parent, so a part follows its character: a head at 1.1 on an
// enemy standing at y = 1 is at height 2.1.
GameObject& Part(engine::testing::Harness& harness, GameObject& parent, const char* name, glm::vec3 at, glm::vec3 scale,
                 engine::MeshShape shape, engine::Color color) {
  GameObject& part = harness.CreateObject(name, &parent.transform());
  part.transform().SetLocalPosition(at);
  part.transform().SetLocalScale(scale);
  Mesh(part, shape, color);
  return part;
}

GameObject& UiElement(engine::testing::Harness& harness, GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size) {
  GameObject& element = harness.CreateObject(name, &parent.transform());
  auto& rect = engine::RectTransform::Of(element);
  // One point serves as both anchors and the pivot, so sizeDelta is the element's real size and
  // the offset runs between matching corners. With anchor {1, 0} and position {-20, 20}, the
  // element's lower right corner sits 20 left of and 20 above its parent's.
  rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return element;
}

// The text is also the object's name, and the box is 360 by 60 whatever the font size.
void Label(engine::testing::Harness& harness, GameObject& canvas, const char* text, glm::vec2 anchor, glm::vec2 position, int size) {
  GameObject& element = UiElement(harness, canvas, text, anchor, position, {360, 60});
  auto* label = element.AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = size;
  label->color = engine::Color::White();
}

// Everything is placed by arithmetic on the loop index, with no random numbers, so each run draws
// the same scene and its figures can be compared with earlier ones.
void BuildLevel(engine::testing::Harness& harness) {
  GameObject& camera = harness.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({0, 1.7f, -30});
  camera.AddComponent<engine::Camera>()->farClipPlane = 400;
  GameObject& sun = harness.CreateObject("Sun");
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<engine::Light>()->lightType = engine::LightType::Directional;
  for (int i = 0; i < 6; ++i) {
    GameObject& lamp = harness.CreateObject("Lamp");
    // The lamps run diagonally from (-25, 3, -10) to (25, 3, 10). Neighbours are about 10.8 apart
    // and each reaches 12, so their light overlaps.
    lamp.transform().SetPosition({-25.0f + 10 * i, 3, -10.0f + 4 * i});
    auto* light = lamp.AddComponent<engine::Light>();
    light->intensity = 2;
    light->range = 12;
    light->color = engine::Color(1, 0.7f, 0.4f);
  }
  GameObject& ground = harness.CreateObject("Ground");
  ground.transform().SetLocalScale({12, 1, 12});
  Mesh(ground, engine::MeshShape::Plane, engine::Color(0.4f, 0.45f, 0.35f));

  // 200 props on a 60 m square: walls, crates, barrels, rocks.
  const engine::MeshShape shapes[] = {engine::MeshShape::Box, engine::MeshShape::Cylinder, engine::MeshShape::Sphere, engine::MeshShape::Box};
  // 199 props, because the ground plane above is the 200th mesh.
  for (int i = 0; i < 199; ++i) {
    GameObject& prop = harness.CreateObject("Prop");
    // 37 and 53 share no factor with 60, so x takes every whole number from -30 to 29 and z every
    // one from -20 to 39 in a scattered order. Prop 1 lands at x = 37 - 30 = 7, z = 53 - 20 = 33.
    float x = static_cast<float>((i * 37) % 60) - 30, z = static_cast<float>((i * 53) % 60) - 20;
    prop.transform().SetPosition({x, 1, z});
    prop.transform().SetEulerAngles({0, static_cast<float>(i * 17 % 360), 0});
    prop.transform().SetLocalScale({1 + (i % 3), 1 + (i % 2), 1 + (i % 4) * 0.5f});
    // Twelve hues in turn; the cast comes before the division, so prop 3 gets 0.25 and not an
    // integer 0.
    Mesh(prop, shapes[i % 4], engine::Color::HSVToRGB(static_cast<float>(i % 12) / 12, 0.4f, 0.8f));
  }
  // 60 characters: body, head and gun.
  for (int i = 0; i < 60; ++i) {
    // The enemy object has no mesh of its own. Its three parts do, which adds 180 meshes to the
    // 200 above.
    GameObject& enemy = harness.CreateObject("Enemy");
    enemy.transform().SetPosition({static_cast<float>((i * 7) % 50) - 25, 1, static_cast<float>((i * 11) % 40) - 10});
    Part(harness, enemy, "Body", {0, 0, 0}, {0.8f, 0.9f, 0.8f}, engine::MeshShape::Capsule, engine::Color(0.3f, 0.35f, 0.25f));
    Part(harness, enemy, "Head", {0, 1.1f, 0}, {0.45f, 0.45f, 0.45f}, engine::MeshShape::Sphere, engine::Color(0.85f, 0.7f, 0.55f));
    Part(harness, enemy, "Gun", {0.35f, 0.3f, 0.4f}, {0.1f, 0.12f, 0.7f}, engine::MeshShape::Box, engine::Color(0.1f, 0.1f, 0.1f));
  }
  for (int i = 0; i < 3; ++i) {
    GameObject& fire = harness.CreateObject("Fire");
    fire.transform().SetPosition({-10.0f + 10 * i, 1, 0});
    auto* particles = fire.AddComponent<engine::ParticleSystem>();
    // 60 particles a second living 2 seconds settle at about 120 alive for each fire.
    particles->emissionRate = 60;
    particles->startLifetime = 2;
    particles->startSpeed = 1.5f;
    particles->startSize = 0.4f;
    particles->startColor = engine::Color(1, 0.5f, 0.1f, 0.8f);
  }

  GameObject& canvas = harness.CreateObject("Canvas");
  auto* scaler = canvas.AddComponent<engine::Canvas>();
  scaler->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
  // The same size as the window the benchmark draws to, so the scaler has nothing to enlarge or
  // shrink.
  scaler->referenceResolution = {1280, 720};
  Label(harness, canvas, "KILLS 03 / 10", {0, 1}, {20, -20}, 32);
  Label(harness, canvas, "HEAD SHOTS 01", {0, 1}, {20, -60}, 24);
  Label(harness, canvas, "02 : 05", {0.5f, 1}, {0, -20}, 36);
  Label(harness, canvas, "HP 100", {0, 0}, {20, 20}, 32);
  Label(harness, canvas, "30 / 90", {1, 0}, {-20, 20}, 32);
  Label(harness, canvas, "Head Shot!!!", {0.5f, 0.5f}, {0, 120}, 40);
  GameObject& bar = UiElement(harness, canvas, "FlagFiller", {0.5f, 0}, {0, 90}, {420, 26});
  bar.AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.6f);
  // A child of the bar with the same size, fixed to its left edge; a fill of 0.6 shows 252 of its
  // 420 units.
  GameObject& fill = UiElement(harness, bar, "Fill", {0, 0.5f}, {0, 0}, {420, 26});
  auto* filled = fill.AddComponent<engine::Image>();
  filled->imageType = engine::ImageType::Filled;
  filled->fillMethod = engine::FillMethod::Horizontal;
  filled->SetFillAmount(0.6f);
  filled->color = engine::Color(1, 0.6f, 0.1f);
  GameObject& reticle = UiElement(harness, canvas, "Reticle", {0.5f, 0.5f}, {0, 0}, {40, 40});
  reticle.AddComponent<engine::Image>()->sprite = "Reticle";
  for (int i = 0; i < 6; ++i) {
    // Three columns and two rows, counted leftwards and upwards from the lower right corner.
    // Button 4 is in column 1 of row 1, at (-210, 250). A pitch of 110 leaves 20 between buttons
    // 90 wide.
    GameObject& button = UiElement(harness, canvas, "Button", {1, 0}, {-100.0f - 110 * (i % 3), 140.0f + 110 * (i / 3)}, {90, 90});
    auto* look = button.AddComponent<engine::Image>();
    look->sprite = "Knob";
    look->color = engine::Color(1, 1, 1, 0.35f);
  }
}

// The member order matters: the renderer is declared after the window, so it is destroyed first,
// while the window it draws to still exists.
struct WindowedRun {
  std::unique_ptr<render::Window> window;
  std::unique_ptr<render::Renderer> renderer;
  std::string error;
};

WindowedRun OpenWindow() {
  WindowedRun run;
  // Falls back to SDL's offscreen driver only when neither a display nor a driver is set in the
  // environment, so a machine without a screen can run this and a caller's own choice is kept.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  try {
    SDL_Init(SDL_INIT_EVENTS);
    render::WindowOptions options;
    options.size = {1280, 720};
    options.hidden = true;
    // With vsync on, a frame would wait for the display's refresh and the times would measure the
    // screen.
    options.vsync = false;
    run.window = render::Window::Open(options);
    run.renderer = std::make_unique<render::Renderer>(SP_SOURCE_DIR "/assets");
  } catch (const std::exception& error) {
    // The exception becomes text here, so a benchmark can report the reason and be skipped instead
    // of ending the whole program.
    run.error = error.what();
  }
  return run;
}

// User plus system time of all threads in this process, child processes left out. Only the
// difference between two calls is of use.
double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Joins the two parts of a timeval: 1 second and 250000 microseconds give 1250 ms.
  auto ms = [](timeval t) { return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_usec) / 1000; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Takes its own copy because it sorts. The list must hold at least one value, since size() - 1
// would wrap round on an empty one.
double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  // Rounds to the nearest rank without interpolating: for 300 frames and 0.99 it is 0.99 * 299 +
  // 0.5 = 296.51, so index 296, the fourth slowest frame.
  size_t index = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[index];
}

}  // namespace

namespace {

// The -1 defaults mean "not known". A run that could not be launched keeps exit code -1, which
// callers treat like any other failure.
struct Started {
  double wallMs = 0;
  double firstFrameMs = -1;
  double peakMb = 0;
  int exitCode = -1;
};

// Runs the game once, as a player would start it, and measures it. These run before the
// frame benchmark: until it execs, a child's peak memory counts its parent's, which must
// still be small.
Started StartGame(std::vector<std::string> arguments) {
  // These pointers lead into the strings of the by-value parameter, so the strings must not be
  // changed or destroyed before the spawn. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  int errors[2];
  Started result;
  if (pipe(errors) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The game's standard output is thrown away, while its standard error goes into the pipe, where
  // the log line with the first frame's time is looked for.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  // posix_spawn does not search PATH, so the first argument has to be a path to the program.
  // Handing over environ lets the game see the same display settings as this process.
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to be closed, or the read loop below would never see
  // the end of the stream and would hang.
  close(errors[1]);
  if (spawned != 0) {
    close(errors[0]);
    return result;
  }
  std::string err;
  char buffer[4096];
  // Reads until the child's end closes, and does so before waiting: a child that filled the pipe
  // would block and never exit.
  for (ssize_t got; (got = read(errors[0], buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<size_t>(got));
  close(errors[0]);
  int status = 0;
  rusage usage{};
  // wait4 gives the usage of this one child; getrusage for children would give the largest peak of
  // all those run so far.
  wait4(pid, &status, 0, &usage);
  result.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // Linux reports the peak in kilobytes, so 204800 becomes 200 MB.
  result.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  // A game ended by a signal has no exit status and counts as -1, a failure.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // 18 is the length of the searched text, so atof starts right at the number and stops at the
  // first character that is not part of it. Without that line the time stays -1.
  if (size_t at = err.find("first frame drawn "); at != std::string::npos) result.firstFrameMs = std::atof(err.c_str() + at + 18);
  return result;
}

void StartupBenchmark(benchmark::State& state, bool headless) {
  // The process id keeps two benchmark runs at the same time apart; the iterations within one run
  // share the folder.
  std::string data = "/tmp/sp-render-bench-" + std::to_string(getpid());
  std::vector<double> times, peaks;
  for (auto _ : state) {
    std::vector<std::string> arguments = {SP_BINARY_DIR "/strikepoint", "--data-dir", data, "--frames", "1"};
    // Added at position 1 because the program's path must stay first.
    if (headless) arguments.insert(arguments.begin() + 1, "--headless");
    else arguments.insert(arguments.begin() + 1, {"--screenshot", data + "/first.png"});
    Started run = StartGame(arguments);
    if (run.exitCode != 0) {
      state.SkipWithError("the game did not start");
      return;
    }
    // Windowed: until the first frame is drawn (the log says when); headless: the whole run.
    times.push_back(headless ? run.wallMs : run.firstFrameMs);
    peaks.push_back(run.peakMb);
  }
  // The time is the median, so one slow launch does not decide it, while the memory figure is the
  // worst launch.
  state.counters["startup_ms"] = Percentile(times, 0.5);
  state.counters["peak_MB"] = *std::max_element(peaks.begin(), peaks.end());
}

}  // namespace

void BM_StartupToFirstFrame(benchmark::State& state) { StartupBenchmark(state, false); }
// A fixed iteration count keeps the library from choosing its own number of game launches.
// Benchmarks run in the order they are registered, so this has to stay above those that render in
// this process.
BENCHMARK(BM_StartupToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_HeadlessStartup(benchmark::State& state) { StartupBenchmark(state, true); }
BENCHMARK(BM_HeadlessStartup)->Iterations(10)->Unit(benchmark::kMillisecond);

// Turns the level's index, which counts from 0, into a mission number, which counts from 1: index
// 4 is mission 5. Gives -1 when the scene text is empty or no level is found. The enemy count
// comes back through the parameter.
int BusiestMission(int& enemies) {
  std::string scene = bench::ReadScene("Level2");
  int levelIndex = scene.empty() ? -1 : bench::BusiestLevelIndex(scene, enemies);
  return levelIndex < 0 ? -1 : levelIndex + 1;
}

// The busiest mission drawn for two seconds at high quality, as a player's window draws it.
void BM_RenderedMissionPeakMemory(benchmark::State& state) {
  int enemies = 0;
  int mission = BusiestMission(enemies);
  std::string data = "/tmp/sp-render-bench-" + std::to_string(getpid());
  std::vector<double> peaks;
  for (auto _ : state) {
    // The same kind of child launch as the start-up runs, so the peak is the game's own and does
    // not include this benchmark's harness.
    Started run = StartGame({SP_BINARY_DIR "/strikepoint", "--screenshot", data + "/mission.png", "--frames", "120", "--mission",
                             std::to_string(mission), "--quality", "high", "--data-dir", data});
    if (run.exitCode != 0) {
      state.SkipWithError("the mission did not render");
      return;
    }
    peaks.push_back(run.peakMb);
  }
  state.counters["peak_MB"] = *std::max_element(peaks.begin(), peaks.end());
}
BENCHMARK(BM_RenderedMissionPeakMemory)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_RenderLevelFrame(benchmark::State& state) {
  WindowedRun run = OpenWindow();
  if (!run.window) {
    state.SkipWithError(("no window: " + run.error).c_str());
    return;
  }
  engine::testing::Harness harness;
  harness.input().ResizeScreen(1280, 720);
  BuildLevel(harness);
  harness.Step(30);
  engine::Transform& camera = harness.FindObject("Main Camera")->transform();
  render::FrameOverlays overlays;
  auto drawFrame = [&] {
    run.renderer->Draw(harness.runtime(), {1280, 720}, overlays);
    glFinish();  // the software renderer works asynchronously: count the whole frame
  };
  for (int i = 0; i < 20; ++i) drawFrame();  // shaders compiled, buffers at size
  std::vector<double> frames;
  for (auto _ : state) {
    // Cleared on each pass, so the percentiles describe one complete sweep of the camera.
    frames.clear();
    for (int i = 0; i < 300; ++i) {
      // 0.3 degrees a frame over 300 frames turns the camera from 0 to 89.7 degrees, so the set of
      // meshes in view keeps changing.
      camera.SetEulerAngles({5, static_cast<float>(i) * 0.3f, 0});  // a slow turn across the level
      // Stepped before the clock starts, so only drawing is timed.
      harness.Step();
      auto start = std::chrono::steady_clock::now();
      drawFrame();
      frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  const render::SceneStats& stats = run.renderer->sceneStats();
  state.counters["median_ms"] = Percentile(frames, 0.5);
  state.counters["p99_ms"] = Percentile(frames, 0.99);
  state.counters["meshes_drawn"] = stats.meshesDrawn;
  state.counters["meshes_culled"] = stats.meshesCulled;
}
BENCHMARK(BM_RenderLevelFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// An empty error means the mission is ready to play, and callers test that before touching the
// rest. The harness is declared after the window, so the scene is destroyed before the renderer
// and window.
struct MissionRun {
  WindowedRun window;
  std::unique_ptr<engine::testing::Harness> harness;
  int mission = -1;
  int enemies = 0;
  /// From the mission's start to its first frame drawn with every model and texture loaded.
  double loadMs = 0;
  std::string error;
};

// The harbour's busiest mission (the one with the most enemies, all of them active) in a
// 1280x720 window at a quality level, the bot playing.
MissionRun StartBusiestMission(render::QualityLevel quality) {
  MissionRun run;
  run.window = OpenWindow();
  if (!run.window.window) {
    run.error = "no window: " + run.window.error;
    return run;
  }
  run.window.renderer->SetQuality(quality);
  // An environment variable can switch single features off on top of the preset, to see what each
  // costs. Words are found anywhere in the text, so they combine: "noshadow,half" drops the
  // shadows and halves the resolution.
  if (const char* tweak = std::getenv("SP_QUALITY_TWEAK")) {
    render::RenderQuality q = render::RenderQuality::For(quality);
    std::string t = tweak;
    if (t.find("noshadow") != std::string::npos) q.shadowTileSize = 0;
    if (t.find("onecascade") != std::string::npos) q.cascades = 1;
    if (t.find("nonormal") != std::string::npos) q.normalMaps = false;
    if (t.find("nosoft") != std::string::npos) q.softParticles = false;
    if (t.find("vertexlights") != std::string::npos) q.pixelLights = false;
    if (t.find("half") != std::string::npos) q.resolutionScale = 0.5f;
    if (t.find("full") != std::string::npos) q.resolutionScale = 1;
    // The three resolution words are tested in turn and the last match wins, so "half target" ends
    // at 0.999.
    if (t.find("target") != std::string::npos) q.resolutionScale = 0.999f;
    if (t.find("noglow") != std::string::npos) q.glows = false;
    run.window.renderer->SetQuality(q);
  }
  game::GameHooks::Install();
  run.mission = BusiestMission(run.enemies);
  if (run.mission < 0) {
    run.error = "Level2 holds no enemy group";
    return run;
  }
  run.harness = std::make_unique<engine::testing::Harness>();
  run.harness->input().ResizeScreen(1280, 720);
  run.harness->runtime().GetSystem<engine::SceneLoadSystem>().SetAssetFolder(std::make_unique<engine::DirectoryAssetFolder>(SP_SOURCE_DIR "/assets"));
  // The clock starts once the window, renderer, harness and asset folder exist and the mission is
  // chosen, so loadMs covers only the launch, one step and the first finished draw.
  auto start = std::chrono::steady_clock::now();
  // The launch is given run.error to fill, and callers look there to learn whether it worked.
  if (!game::LaunchMission(run.harness->runtime(), run.mission, run.harness->frameSeconds(), run.error)) return run;
  run.harness->Step();
  run.window.renderer->Draw(run.harness->runtime(), {1280, 720}, {});
  glFinish();
  run.loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // The bot takes over the input after the load has been timed, so creating it is not part of
  // loadMs.
  run.harness->runtime().GetSystem<engine::InputSystem>().SetSource(std::make_unique<game::AutoplayBot>(1));
  return run;
}

void BusiestMissionFrames(benchmark::State& state, render::QualityLevel quality) {
  MissionRun run = StartBusiestMission(quality);
  if (!run.error.empty()) {
    state.SkipWithError(run.error.c_str());
    return;
  }
  engine::testing::Harness& harness = *run.harness;
  render::FrameOverlays overlays;
  auto drawFrame = [&] {
    run.window.renderer->Draw(harness.runtime(), {1280, 720}, overlays);
    glFinish();
  };
  // Untimed frames to get past first-use costs; the game is stepped as well, so the bot is already
  // playing when timing starts.
  for (int i = 0; i < 20; ++i) {
    harness.Step();
    drawFrame();
  }
  std::vector<double> frames;
  double cpuMs = 0;
  for (auto _ : state) {
    frames.clear();
    // Taken round the whole loop, steps included, while the clock below covers the draw alone.
    // With several threads at work, cpu_ms can therefore be larger than median_ms.
    double cpuStart = ProcessCpuMs();
    for (int i = 0; i < 600; ++i) {
      harness.Step();
      auto start = std::chrono::steady_clock::now();
      drawFrame();
      frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // An average per frame: 12000 ms of processor time over 600 frames gives 20.
    cpuMs = (ProcessCpuMs() - cpuStart) / 600;
  }
  const render::SceneStats& stats = run.window.renderer->sceneStats();
  double median = Percentile(frames, 0.5);
  // Every thread's processor time a frame, the game's step included: what the frame costs
  // whatever else the machine is doing.
  state.counters["cpu_ms"] = cpuMs;
  state.counters["mission"] = run.mission;
  state.counters["enemies"] = run.enemies;
  state.counters["median_ms"] = median;
  state.counters["p99_ms"] = Percentile(frames, 0.99);
  // Derived from the median draw, so 20 ms gives 50. It leaves out the time of the game's step,
  // and the test avoids dividing by zero.
  state.counters["fps"] = median > 0 ? 1000 / median : 0;
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["shadow_casters"] = stats.shadowCasters;
  state.counters["triangles"] = stats.triangles;
  state.counters["meshes_culled"] = stats.meshesCulled;
  // Decimal megabytes, unlike peak_MB above, which divides kilobytes by 1024.
  state.counters["texture_MB"] = static_cast<double>(stats.textureBytes) / 1e6;
}

// The quality level is fixed in a small function for each case, which gives each its own name in
// the results and its own window, renderer and launched mission.
void BM_RenderBusiestMissionLow(benchmark::State& state) { BusiestMissionFrames(state, render::QualityLevel::Low); }
BENCHMARK(BM_RenderBusiestMissionLow)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_RenderBusiestMissionMedium(benchmark::State& state) { BusiestMissionFrames(state, render::QualityLevel::Medium); }
BENCHMARK(BM_RenderBusiestMissionMedium)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_RenderBusiestMissionHigh(benchmark::State& state) { BusiestMissionFrames(state, render::QualityLevel::High); }
BENCHMARK(BM_RenderBusiestMissionHigh)->Iterations(1)->Unit(benchmark::kMillisecond);

// A level as a player enters it: the scene loaded, its models and textures read and put on
// the GPU, its first frame drawn. Each run a fresh window and renderer, so nothing is cached.
void BM_LevelLoadWithTextures(benchmark::State& state) {
  std::vector<double> loads;
  for (auto _ : state) {
    // Declared inside the loop, so the window, renderer and harness are destroyed before the next
    // pass opens new ones.
    MissionRun run = StartBusiestMission(render::QualityLevel::High);
    if (!run.error.empty()) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    loads.push_back(run.loadMs);
    // Overwritten on each pass; every pass loads the same mission at the same quality, so the last
    // value stands for all.
    state.counters["texture_MB"] = static_cast<double>(run.window.renderer->sceneStats().textureBytes) / 1e6;
  }
  // The iteration's own time would also include opening the window and tearing everything down, so
  // the loads timed inside StartBusiestMission are reported instead; with five of them the median
  // is the third smallest.
  state.counters["median_ms"] = Percentile(loads, 0.5);
}
BENCHMARK(BM_LevelLoadWithTextures)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace bench

BENCHMARK_MAIN();
