// Our evaluator side by side with muparser and with the same equations written as
// C++, on six programs. Before timing, all three are run on 1,024 inputs and must
// agree; then every (program, evaluator) pair is timed in repetitions in random
// order, and the medians are printed as a table of nanoseconds and ratios.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "core/startup.h"
#include "desktop/model.h"
#include "equations/evaluator.h"
#include "equations/language.h"
#include "equations/plot_run.h"
#include "headless/program_run.h"
#include "hosts/headless_host.h"
#include "platform/host.h"

namespace quorvantix {
namespace {

constexpr int kInputs = 1024;
constexpr int kMaxVariables = 8;
constexpr float kDegrees = kDegreesFactor;  // the program's SIN takes degrees

// One equation program in the three forms. Variables are named in one list: the
// first `inputs` of them are set before each evaluation, the rest are results.
struct Program {
  const char* name;
  const char* description;
  std::string ours;      // our equation text
  std::string muparser;  // the same in muparser's syntax, statements separated by commas
  std::vector<std::string> variables;
  int inputs;
  std::function<void(int input, float* values)> makeInput;
  std::function<void(float* values)> native;
};

const std::vector<Program>& Programs() {
  static const std::vector<Program> programs = {
      {"a",
       "50*t-.5*32*t^2",
       "y=50*t-.5*32*t^2",
       "y=50*t-.5*32*t^2",
       {"t", "y"},
       1,
       [](int i, float* v) { v[0] = 0.01f * static_cast<float>(i); },
       [](float* v) {
         const float t = v[0];
         v[1] = 50.0f * t - 0.5f * 32.0f * (t * t);
       }},
      {"b",
       "75*sin(50*t+90)",
       "y=75*sin(50*t+90)",
       "y=75*sin((50*t+90)*0.01745328)",
       {"t", "y"},
       1,
       [](int i, float* v) { v[0] = 0.01f * static_cast<float>(i); },
       [](float* v) { v[1] = 75.0f * std::sin((50.0f * v[0] + 90.0f) * kDegrees); }},
      {"c",
       "the throwing example",
       "x=5*t : y=50*t-.5*32*t^2 : draw=-1",
       "x=5*t, y=50*t-.5*32*t^2, draw=-1",
       {"t", "x", "y"},
       1,
       [](int i, float* v) { v[0] = 0.003f * static_cast<float>(i); },
       [](float* v) {
         const float t = v[0];
         v[1] = 5.0f * t;
         v[2] = 50.0f * t - 0.5f * 32.0f * (t * t);
       }},
      {"d",
       "the bouncing ball",
       "X=Xo+Vx*t : Y=Yo+Vy*t+.5*a*t^2 : iff(Y<0):Xo=X:Vy=78:Yo=0:t=0:Y=0\rdraw=-1",
       "x=xo+vx*t, y=yo+vy*t+.5*a*t^2, b=y<0, xo=b?x:xo, vy=b?78:vy, yo=b?0:yo, t=b?0:t, y=b?0:y, draw=-1",
       {"t", "xo", "yo", "vy", "vx", "a", "x", "y"},
       6,
       [](int i, float* v) {
         // The state of a ball part of the way through its bounces.
         v[0] = 0.005f * static_cast<float>(i % 997);
         v[1] = 10.0f * static_cast<float>(i % 7);
         v[2] = i % 2 == 0 ? 100.0f : 0.0f;
         v[3] = i % 2 == 0 ? 0.0f : 78.0f;
         v[4] = 10.0f;
         v[5] = -32.0f;
       },
       [](float* v) {
         float& t = v[0];
         float& xo = v[1];
         float& yo = v[2];
         float& vy = v[3];
         v[6] = xo + v[4] * t;
         v[7] = yo + vy * t + 0.5f * v[5] * (t * t);
         if (v[7] < 0) {
           xo = v[6];
           vy = 78.0f;
           yo = 0.0f;
           t = 0.0f;
           v[7] = 0.0f;
         }
       }},
      {"e",
       "the 3-D example",
       "X=75*SIN(50*t) : Y=75*sin(50*t+90)\rX1=X : Y1=0 : Z1=Y\rDraw=-1",
       "x=75*sin(50*t*0.01745328), y=75*sin((50*t+90)*0.01745328), x1=x, y1=0, z1=y, draw=-1",
       {"t", "x", "y", "x1", "y1", "z1"},
       1,
       [](int i, float* v) { v[0] = 0.01f * static_cast<float>(i); },
       [](float* v) {
         v[1] = 75.0f * std::sin(50.0f * v[0] * kDegrees);
         v[2] = 75.0f * std::sin((50.0f * v[0] + 90.0f) * kDegrees);
         v[3] = v[1];
         v[4] = 0.0f;
         v[5] = v[2];
       }},
      {"f",
       "Tag level 4",
       "y=-.02*x^2+2*x+10 : draw=-1",
       "y=-.02*x^2+2*x+10, draw=-1",
       {"x", "y"},
       1,
       [](int i, float* v) { v[0] = 0.1f * static_cast<float>(i); },
       [](float* v) {
         const float x = v[0];
         v[1] = -0.02f * (x * x) + 2.0f * x + 10.0f;
       }},
  };
  return programs;
}

// The inputs of every evaluation, made once so that no evaluator pays for them.
std::vector<std::array<float, kMaxVariables>> Inputs(const Program& program) {
  std::vector<std::array<float, kMaxVariables>> inputs(kInputs);
  for (int i = 0; i < kInputs; ++i) program.makeInput(i, inputs[static_cast<std::size_t>(i)].data());
  return inputs;
}

// ---- Our evaluator ----------------------------------------------------------------

HeadlessHost* host = nullptr;

// A program at its desktop, so that the predefined names exist.
void StartProgram() {
  static HeadlessHost headless;
  host = &headless;
  test_support::StartAtDesktop(*host);
}

std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The program parsed into the token list, its variables' slots, and every graph's
// origin moved far off the screen, so that the line ends plot nothing: only the
// evaluation is measured.
struct Ours {
  std::array<std::size_t, kMaxVariables> slots{};

  explicit Ours(const Program& program) {
    for (GraphEntry& graph : desktop.graphs) graph.originX = -30000.0f;
    ParseEquations(program.ours + '\r');
    for (std::size_t k = 0; k < program.variables.size(); ++k) {
      slots[k] = static_cast<std::size_t>(FindVariable(UpperCase(program.variables[k])));
    }
    plotRun.animating = 1;
  }

  void Evaluate(const Program& program, const float* input, float* output) {
    auto& values = language.variableValues;
    for (std::size_t k = 0; k < static_cast<std::size_t>(program.inputs); ++k) values[slots[k]] = input[k];
    evaluator.lineGraph = 0;
    EvaluateTokens();
    for (std::size_t k = 0; k < program.variables.size(); ++k) output[k] = values[slots[k]];
  }
};

// ---- muparser ---------------------------------------------------------------------

struct Muparser {
  mu::Parser parser;
  std::array<double, kMaxVariables + 2> values{};  // the program's variables, then b and draw

  explicit Muparser(const Program& program) {
    for (std::size_t k = 0; k < program.variables.size(); ++k) parser.DefineVar(program.variables[k], &values[k]);
    parser.DefineVar("b", &values[kMaxVariables]);
    parser.DefineVar("draw", &values[kMaxVariables + 1]);
    parser.SetExpr(program.muparser);
    int results = 0;
    parser.Eval(results);  // the first evaluation builds the byte code
  }

  void Evaluate(const Program& program, const float* input, float* output) {
    for (std::size_t k = 0; k < static_cast<std::size_t>(program.inputs); ++k) values[k] = input[k];
    int results = 0;
    parser.Eval(results);
    for (std::size_t k = 0; k < program.variables.size(); ++k) output[k] = static_cast<float>(values[k]);
  }
};

// ---- Hand-written C++ ---------------------------------------------------------------

struct Native {
  void Evaluate(const Program& program, const float* input, float* output) {
    std::array<float, kMaxVariables> values{};
    std::copy_n(input, program.inputs, values.begin());
    program.native(values.data());
    std::copy_n(values.begin(), program.variables.size(), output);
  }
};

// ---- Agreement --------------------------------------------------------------------

bool Close(float a, float b) { return std::fabs(a - b) <= 1e-4f * (1.0f + std::max(std::fabs(a), std::fabs(b))); }

// Runs all three on every input and reports the first disagreement; the C++ form
// squares with a product where we call the power function, and muparser computes
// in double, so they are compared within a relative 1e-4.
bool Agree(const Program& program) {
  Ours ours(program);
  Muparser muparser(program);
  Native native;
  const auto inputs = Inputs(program);
  int bounces = 0;
  for (int i = 0; i < kInputs; ++i) {
    std::array<float, kMaxVariables> a{}, b{}, c{};
    const float* input = inputs[static_cast<std::size_t>(i)].data();
    ours.Evaluate(program, input, a.data());
    muparser.Evaluate(program, input, b.data());
    native.Evaluate(program, input, c.data());
    // The bouncing ball changes its own inputs at a bounce.
    if (!std::equal(input, input + program.inputs, c.data())) ++bounces;
    for (std::size_t k = 0; k < program.variables.size(); ++k) {
      if (!Close(a[k], b[k]) || !Close(a[k], c[k])) {
        std::printf("program %s, input %d: %s is %.9g here, %.9g in muparser, %.9g in C++\n", program.name, i,
                    program.variables[k].c_str(), static_cast<double>(a[k]), static_cast<double>(b[k]),
                    static_cast<double>(c[k]));
        return false;
      }
    }
  }
  std::printf("program %s (%s): all three agree on %d inputs", program.name, program.description, kInputs);
  if (bounces > 0) std::printf(", %d of them bounces", bounces);
  std::printf("\n");
  return true;
}

// ---- Timing -----------------------------------------------------------------------

template <typename Evaluator>
void Time(benchmark::State& state, const Program* program) {
  Evaluator evaluator(*program);
  const auto inputs = Inputs(*program);
  std::array<float, kMaxVariables> output{};
  std::size_t i = 0;
  for (auto _ : state) {
    evaluator.Evaluate(*program, inputs[i].data(), output.data());
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
    i = (i + 1) % kInputs;
  }
}

// Native takes no program in its constructor.
struct NativeTimed : Native {
  explicit NativeTimed(const Program&) {}
};

// Keeps the median of every benchmark while the console shows the runs.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> medians;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

void PrintTable(const std::map<std::string, double>& medians) {
  const auto median = [&](const Program& p, const char* who) {
    const auto found = medians.find(std::string("Peer/") + p.name + "/" + who);
    return found == medians.end() ? std::nan("") : found->second;
  };
  std::printf("\nns per evaluation (medians), and ratios\n\n| |");
  for (const Program& p : Programs()) std::printf(" %s |", p.name);
  std::printf("\n|---|");
  for (std::size_t k = 0; k < Programs().size(); ++k) std::printf("---|");
  const auto row = [&](const char* label, const std::function<double(const Program&)>& value, const char* format) {
    std::printf("\n| %s |", label);
    for (const Program& p : Programs()) std::printf(format, value(p));
  };
  row(
      "ours (EvaluateTokens)", [&](const Program& p) { return median(p, "ours"); }, " %.1f |");
  row(
      "muparser", [&](const Program& p) { return median(p, "muparser"); }, " %.1f |");
  row(
      "C++", [&](const Program& p) { return median(p, "native"); }, " %.1f |");
  row(
      "ours / muparser", [&](const Program& p) { return median(p, "ours") / median(p, "muparser"); }, " %.2f |");
  row(
      "ours / C++", [&](const Program& p) { return median(p, "ours") / median(p, "native"); }, " %.2f |");
  row(
      "muparser / C++", [&](const Program& p) { return median(p, "muparser") / median(p, "native"); }, " %.2f |");
  std::printf("\n");
}

}  // namespace
}  // namespace quorvantix

int main(int argc, char** argv) {
  using namespace quorvantix;
  StartProgram();
  bool agree = true;
  for (const Program& program : Programs()) agree = Agree(program) && agree;
  if (!agree) return 1;

  for (const Program& program : Programs()) {
    const std::string prefix = std::string("Peer/") + program.name + "/";
    benchmark::RegisterBenchmark((prefix + "ours").c_str(), Time<Ours>, &program);
    benchmark::RegisterBenchmark((prefix + "muparser").c_str(), Time<Muparser>, &program);
    benchmark::RegisterBenchmark((prefix + "native").c_str(), Time<NativeTimed>, &program);
  }
  // Nine repetitions in random order unless the command line says otherwise.
  std::vector<char*> arguments(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=9";
  std::string interleaving = "--benchmark_enable_random_interleaving=true";
  std::string aggregates = "--benchmark_report_aggregates_only=true";
  const auto given = [&](const char* flag) {
    return std::any_of(arguments.begin() + 1, arguments.end(),
                       [&](const char* a) { return std::strncmp(a, flag, std::strlen(flag)) == 0; });
  };
  if (!given("--benchmark_repetitions")) arguments.push_back(repetitions.data());
  if (!given("--benchmark_enable_random_interleaving")) arguments.push_back(interleaving.data());
  if (!given("--benchmark_report_aggregates_only")) arguments.push_back(aggregates.data());
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintTable(reporter.medians);
  InstallHost(nullptr);
  return 0;
}
