// zel simulate --script on generated automata and random scripts, its trace
// compared line by line with a trace computed here without the simulation:
// the file is loaded again by the reader, and in each step every leaving
// receptivity is evaluated by the tests' own reader of the generated
// conditions; the one that holds (the generator makes them exclusive and
// complete, all of priority 0) gives the next state; a state nothing leaves
// keeps the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "cli/command_line.h"
#include "cli/zel_in_process.h"
#include "generator/condition_check.h"
#include "model/container.h"
#include "reader/parse_zel.h"

namespace zel::cli {
namespace {

class scratch_directory {
 public:
  scratch_directory() {
    char pattern[] = "/tmp/zel_simulate_XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~scratch_directory() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  const String& path() const { return path_; }

 private:
  String path_;
};

String actions_of(const zel_tpen_fichier& a, const list_int& ids) {
  String text;
  for (int id : ids) text += (text.empty() ? "" : ", ") + a.ma_table_actions()[id];
  return text.empty() ? "-" : text;
}

// The trace of the script's steps, from the receptivities alone.
String reference_trace(const zel_tpen_fichier& a, const std::vector<std::vector<int>>& script) {
  using testing_conditions::read_condition;
  std::ostringstream trace;
  int current = -1;
  int number = 0;
  for (const std::vector<int>& values : script) {
    if (values.empty()) {  // INIT
      trace << "INIT\n";
      current = -1;
      continue;
    }
    std::vector<int> holding;
    bool leaving = false;
    for (int t = 0; t < a.nbr_transitions(); ++t) {
      const zel_tpen_transition& tr = a.ma_table_transitions()[t];
      if (tr.mon_ident_etat_amont() != current) continue;
      leaving = true;
      const auto condition = read_condition(tr.receptivite().str());
      EXPECT_TRUE(condition) << tr.receptivite();
      if (!condition) return "";
      bool holds = true;
      for (const auto& literal : *condition) {
        int input = 0;
        while (a.ma_table_inputs()[input].nom() != literal.name) ++input;
        holds = holds && (values[static_cast<std::size_t>(input)] == 1) == literal.positive;
      }
      if (holds) holding.push_back(t);
    }
    if (!leaving) {  // a state nothing leaves: the run stays there
      trace << "step " << ++number << ": " << a.ma_table_etats()[current].mon_nom() << " stays / "
            << actions_of(a, a.ma_table_etats()[current].mes_actions()) << '\n';
      continue;
    }
    EXPECT_EQ(holding.size(), 1u) << "the generator's conditions exclude each other and cover all";
    if (holding.size() != 1) return "";
    const zel_tpen_transition& taken = a.ma_table_transitions()[holding[0]];
    const int to = taken.mon_ident_etat_aval();
    list_int emitted = taken.mes_actions();
    const list_int entered = a.ma_table_etats()[to].mes_actions();
    emitted.insert(emitted.end(), entered.begin(), entered.end());
    trace << "step " << ++number << ": "
          << (current < 0 ? String("-") : a.ma_table_etats()[current].mon_nom()) << " -> "
          << a.ma_table_etats()[to].mon_nom() << " (transition " << holding[0] << ") / "
          << actions_of(a, emitted) << '\n';
    current = to;
  }
  return trace.str();
}

TEST(zel_simulate, traces_of_generated_automata_match_a_reference) {
  scratch_directory scratch;
  std::mt19937 random(2016);
  const struct {
    int states, density, inputs, outputs;
  } shapes[] = {{3, 60, 1, 1}, {8, 40, 2, 2}, {20, 20, 3, 3}, {30, 10, 4, 2}, {12, 40, 3, 1}};
  int seed = 0;
  for (const auto& shape : shapes) {
    for (int round = 0; round < 4; ++round) {
      ++seed;
      const String name = "g" + std::to_string(seed);
      String out, err;
      ASSERT_EQ(zel({"generate", name, "--states", std::to_string(shape.states), "--density",
                     std::to_string(shape.density), "--inputs", std::to_string(shape.inputs),
                     "--outputs", std::to_string(shape.outputs), "--seed", std::to_string(seed),
                     "--output-dir", scratch.path()},
                    out, err),
                0)
          << err;
      const String file = scratch.path() + "/" + name + ".zel";
      testing::internal::CaptureStdout();  // the reader's "reading" line
      std::unique_ptr<zel_tpen_fichier> automaton(parse(file));
      testing::internal::GetCapturedStdout();
      ASSERT_NE(automaton, nullptr) << file;

      // Random steps, now and then an INIT (an empty line of values here).
      std::vector<std::vector<int>> script;
      std::ofstream text(scratch.path() + "/" + name + ".steps");
      for (int step = 0; step < 40; ++step) {
        if (step > 0 && random() % 13 == 0) {
          script.push_back({});
          text << "INIT\n";
          continue;
        }
        std::vector<int> values;
        String line;
        for (int i = 0; i < shape.inputs; ++i) {
          values.push_back(static_cast<int>(random() % 2));
          const String input = "I" + std::to_string(i);
          // Both ways of writing a step: names alone, and name=value pairs.
          if (step % 2 == 0) {
            if (values.back() == 1) line += input + " ";
          } else {
            line += input + "=" + std::to_string(values.back()) + ", ";
          }
        }
        script.push_back(values);
        text << (line.empty() ? "-" : line) << '\n';
      }
      text.close();

      ASSERT_EQ(
          zel({"simulate", file, "--script", scratch.path() + "/" + name + ".steps"}, out, err), 0)
          << err;
      EXPECT_EQ(err, "");
      EXPECT_EQ(out, reference_trace(*automaton, script)) << file;
    }
  }
}

}  // namespace
}  // namespace zel::cli
