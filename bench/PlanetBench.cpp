// The shipped first planet, loaded as the game loads it (the designer data, the local services, the
// astronaut standing in the start bubble), timed frame by frame:
// - headless: the game logic alone, mean, 99th percentile and worst frame, and the interface
//   layout's share of it;
// - off screen at 540x960: the whole frame with the rasteriser, against a full-screen pass of the
//   cheapest shader at the same size in the same run (their ratio is the figure to watch on a
//   fill-bound GPU). The rasteriser's thread count is fixed when the process opens its GL display,
//   so the two- and all-thread figures come from a child process each.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/platform/GlContext.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/framework/FSMManager.h"
#include "game/framework/SceneWorld.h"
#include "game/services/Services.h"

extern char** environ;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr double kHitchMs = 4.0;  // a frame slower than this is reported as a hitch

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// This thread's processor time: on a shared machine a frame can be slow on the clock because the
// thread was not running; its processor time says whether the frame itself was slow.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

// The processor time of every thread of this process (the rasteriser's included): on a shared
// machine it says what the work cost when wall times mostly say how busy the machine was.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

// Frame times of one run, summarised as the counters every planet benchmark reports.
struct FrameTimes {
  std::vector<double> ms;
  void Report(benchmark::State& state, const std::string& prefix) const {
    if (ms.empty()) return;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double m : ms) sum += m;
    const double mean = sum / double(ms.size());
    state.counters[prefix + "meanMs"] = mean;
    state.counters[prefix + "p99Ms"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    state.counters[prefix + "worstMs"] = sorted.back();
    state.counters[prefix + "hitches"] = double(std::count_if(ms.begin(), ms.end(), [](double m) { return m > kHitchMs; }));
  }
};

// Planet 1 as the game runs it, in its own data folder.
class PlanetGame {
 public:
  PlanetGame()
      : m_Dir(FreshDir()),
        m_Device({.dataDir = m_Dir, .appVersion = "1.0"}),
        m_DeviceScope(m_Device),
        m_World(1),
        m_SceneScope(m_World) {}
  ~PlanetGame() {
    m_World.Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(m_Dir, ignored);
  }

  // Loads the data and the game scene and plays until the astronaut may move; false with the reason.
  // `afterFrame` runs after each of those frames (off screen: finish the GPU's work, as a swap would).
  bool Start(std::string& error, void (*afterFrame)() = nullptr) {
    if (!m_Library.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) {
      error = m_Library.Errors().ToString();
      return false;
    }
    m_Library.Install(m_World);
    eng::Input::Of(m_World);
    eng::ui::UiSystem::Of(m_World);
    m_World.AddSystem<eng::audio::AudioSystem>(m_World);
    game::services::LocalServicesOptions options;
    options.dataDir = m_Dir;
    options.storeCatalogue = std::filesystem::path(OUTPOST_SOURCE_DIR) / "data" / "store" / "catalogue.json";
    m_Services = game::services::Services::CreateLocal(m_World, options);
    m_ServicesScope.emplace(*m_Services);
    if (!m_World.LoadScene("Game")) {
      error = "the game scene does not load";
      return false;
    }
    for (int i = 0; i < 1200; ++i) {
      const double start = NowMs();
      m_World.Frame(1.f / 60);
      if (afterFrame) afterFrame();
      m_LoadFrames.ms.push_back(NowMs() - start);
      game::FSMManager* fsm = game::FSMManager::Instance();
      if (fsm && fsm->CurrentPhase == game::GamePhase::GAME) return true;
    }
    error = "the game never reached the GAME phase";
    return false;
  }

  eng::World& World() { return m_World; }
  // The frames from the scene load to the first frame of play: the level load's hitches.
  const FrameTimes& LoadFrames() const { return m_LoadFrames; }

 private:
  static std::filesystem::path FreshDir() {
    auto d = std::filesystem::temp_directory_path() / ("outpost_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
  }

  std::filesystem::path m_Dir;
  eng::device::Device m_Device;
  eng::device::Device::Scope m_DeviceScope;
  eng::World m_World;
  game::SceneWorld::Scope m_SceneScope;
  eng::DataLibrary m_Library;
  std::unique_ptr<game::services::Services> m_Services;
  std::optional<game::services::Services::Scope> m_ServicesScope;
  FrameTimes m_LoadFrames;
};

void BM_PlanetHeadlessFrame(benchmark::State& state) {
  PlanetGame planet;
  std::string error;
  if (!planet.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  eng::ui::UiSystem& ui = eng::ui::UiSystem::Of(planet.World());
  FrameTimes frames, cpu;
  double layoutMs = 0;
  for (auto _ : state) {
    const double start = NowMs(), startCpu = ThreadCpuMs();
    planet.World().Frame(1.f / 60);
    const double took = NowMs() - start;
    state.SetIterationTime(took / 1000);
    frames.ms.push_back(took);
    cpu.ms.push_back(ThreadCpuMs() - startCpu);
    layoutMs += ui.LastLayoutMs();
  }
  frames.Report(state, "");
  cpu.Report(state, "cpu_");
  planet.LoadFrames().Report(state, "load_");
  double total = 0;
  for (double m : frames.ms) total += m;
  state.counters["layoutShare"] = total > 0 ? layoutMs / total : 0;
}
BENCHMARK(BM_PlanetHeadlessFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The cheapest full-screen pass: one triangle over the whole target, one constant colour.
class FullScreenPass {
 public:
  bool Open() {
    const char* vs = "#version 300 es\nvoid main() { vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));"
                     " gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0); }";
    const char* fs = "#version 300 es\nprecision mediump float; out vec4 o; void main() { o = vec4(0.4, 0.6, 0.9, 1.0); }";
    m_Program = glCreateProgram();
    for (auto [type, src] : {std::pair{GLenum(GL_VERTEX_SHADER), vs}, std::pair{GLenum(GL_FRAGMENT_SHADER), fs}}) {
      GLuint s = glCreateShader(type);
      glShaderSource(s, 1, &src, nullptr);
      glCompileShader(s);
      glAttachShader(m_Program, s);
      glDeleteShader(s);
    }
    glLinkProgram(m_Program);
    GLint ok = 0;
    glGetProgramiv(m_Program, GL_LINK_STATUS, &ok);
    glGenVertexArrays(1, &m_Vao);
    glGenFramebuffers(1, &m_Fbo);
    glGenRenderbuffers(1, &m_Color);
    glBindRenderbuffer(GL_RENDERBUFFER, m_Color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Color);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok && complete;
  }
  // One pass, finished: milliseconds.
  double Draw() {
    const double start = NowMs();
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(m_Program);
    glBindVertexArray(m_Vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glFinish();
    return NowMs() - start;
  }
  ~FullScreenPass() {
    glDeleteProgram(m_Program);
    glDeleteVertexArrays(1, &m_Vao);
    glDeleteFramebuffers(1, &m_Fbo);
    glDeleteRenderbuffers(1, &m_Color);
  }

 private:
  GLuint m_Program = 0, m_Vao = 0, m_Fbo = 0, m_Color = 0;
};

// Planet frames and full-screen passes taken in turn, so both see the same machine load.
void BM_PlanetOffscreenFrame(benchmark::State& state) {
  eng::GlContext::Options o;
  o.mode = eng::GlContext::Mode::Offscreen;
  o.width = kWidth;
  o.height = kHeight;
  std::string error;
  auto context = eng::GlContext::Create(o, error);
  if (!context) {
    state.SkipWithError(("no offscreen GL context: " + error).c_str());
    return;
  }
  PlanetGame planet;
  eng::World& world = planet.World();
  eng::RenderSettings::Of(world).SetScreenSize({kWidth, kHeight});
  auto& renderer = world.AddSystem<eng::RenderSystem>(world);
  renderer.Attach();
  renderer.SetOffscreenScreen({kWidth, kHeight});
  if (!planet.Start(error, [] { glFinish(); })) {
    renderer.Detach();
    state.SkipWithError(error.c_str());
    return;
  }
  FullScreenPass pass;
  if (!pass.Open()) {
    renderer.Detach();
    state.SkipWithError("the full-screen pass does not build");
    return;
  }
  // The first frames of play draw things the opening move did not show yet (programs, glyphs).
  for (int i = 0; i < 30; ++i) {
    world.Frame(1.f / 60);
    glFinish();
  }
  FrameTimes frames, passes;
  double frameCpu = 0, passCpu = 0;
  for (auto _ : state) {
    const double start = NowMs(), startCpu = ProcessCpuMs();
    world.Frame(1.f / 60);
    glFinish();
    const double took = NowMs() - start, passStartCpu = ProcessCpuMs();
    frameCpu += passStartCpu - startCpu;
    state.SetIterationTime(took / 1000);
    frames.ms.push_back(took);
    passes.ms.push_back(pass.Draw());
    passCpu += ProcessCpuMs() - passStartCpu;
  }
  frames.Report(state, "");
  passes.Report(state, "pass_");
  planet.LoadFrames().Report(state, "load_");
  const double frameMean = state.counters["meanMs"], passMean = state.counters["pass_meanMs"];
  state.counters["ratio"] = passMean > 0 ? frameMean / passMean : 0;
  state.counters["fps"] = frameMean > 0 ? 1000 / frameMean : 0;
  // The same ratio in processor time over all threads: steadier than the clock on a busy machine.
  state.counters["cpuRatio"] = passCpu > 0 ? frameCpu / passCpu : 0;
  state.counters["cpuMs"] = frames.ms.empty() ? 0 : frameCpu / double(frames.ms.size());
  state.counters["drawCalls"] = renderer.LastStats().drawCalls;
  state.counters["instances"] = renderer.LastStats().instances;
  renderer.Detach();
}

// Runs this binary again on BM_PlanetOffscreenFrame with LP_NUM_THREADS set (0: the driver's
// default, every core) and reports the child's counters; false with the reason.
bool RunChild(int threads, nlohmann::json& run, std::string& error) {
  const auto out = std::filesystem::temp_directory_path() / ("outpost_bench_child_" + std::to_string(::getpid()) + ".json");
  std::vector<std::string> args = {"/proc/self/exe", "--benchmark_filter=^BM_PlanetOffscreenFrame/",
                                   "--benchmark_out_format=json", "--benchmark_out=" + out.string(),
                                   "--benchmark_min_time=3"};
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("LP_NUM_THREADS=", 0) != 0) env.emplace_back(*e);
  if (threads > 0) env.push_back("LP_NUM_THREADS=" + std::to_string(threads));
  auto pointers = [](std::vector<std::string>& v) {
    std::vector<char*> p;
    for (auto& s : v) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
  };
  std::vector<char*> argv = pointers(args), envp = pointers(env);
  // The child's own report and log would repeat what this row says.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, "/proc/self/exe", &quiet, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) {
    error = "cannot start the child benchmark";
    return false;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(out);
  nlohmann::json result = nlohmann::json::parse(in, nullptr, false);
  std::filesystem::remove(out);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || result.is_discarded() || result["benchmarks"].empty()) {
    error = "the child benchmark failed";
    return false;
  }
  run = result["benchmarks"][0];
  if (run.contains("error_occurred") && run["error_occurred"].get<bool>()) {
    error = run.value("error_message", std::string("the child benchmark failed"));
    return false;
  }
  return true;
}

void BM_PlanetOffscreenFrameThreads(benchmark::State& state) {
  nlohmann::json run;
  std::string error;
  bool ok = false;
  for (auto _ : state) {
    ok = RunChild(int(state.range(0)), run, error);
    if (!ok) break;
    state.SetIterationTime(run.value("real_time", 0.0) / 1000);  // the child reports milliseconds
  }
  if (!ok) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (const char* key : {"meanMs", "p99Ms", "worstMs", "hitches", "pass_meanMs", "ratio", "cpuRatio", "cpuMs", "fps", "load_worstMs", "drawCalls", "instances"})
    if (run.contains(key)) state.counters[key] = run[key].get<double>();
}

// The in-process run only when asked for by name (the child runs); the thread variants otherwise.
const bool g_Registered = [] {
  benchmark::RegisterBenchmark("BM_PlanetOffscreenFrame", BM_PlanetOffscreenFrame)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_PlanetOffscreenFrameThreads", BM_PlanetOffscreenFrameThreads)
      ->ArgName("rasterThreads")
      ->Arg(2)
      ->Arg(0)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
