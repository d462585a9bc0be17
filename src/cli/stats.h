// zel stats: the figures of one automaton file: its model, its sizes, the
// connected components of its state graph, whether it is deterministic and
// complete (by the determinism test), the file's size and how long it took
// to load.
#pragma once

#include <iosfwd>

#include <nlohmann/json.hpp>

#include "model/container.h"
#include "util/lists.h"

namespace zel::cli {

// A yes/no answer that a model may leave open (completeness is tested under
// models 0 and 1 only).
enum class answer { no, yes, not_tested };

struct automaton_stats {
  int model = -1;
  int states = 0;
  int transitions = 0;
  int inputs = 0;
  int outputs = 0;
  // Weakly connected components of the state graph (arcs followed both
  // ways, initial and final transitions left out), whatever the model.
  int components = 0;
  // False also when a receptivity does not parse: the test could not tell.
  answer deterministic = answer::no;
  answer complete = answer::not_tested;
  int unparsed_receptivities = 0;
  long long file_bytes = 0;
  double load_seconds = 0;
};

// The model's keyword ("basic_model"), or its number for one beyond the four.
String model_name(int model);

// The figures of a loaded automaton; the file's size and load time are the
// caller's.
automaton_stats stats_of(const zel_tpen_fichier& automaton);

// "key: value" lines.
void put_stats(const automaton_stats& stats, std::ostream& os);
nlohmann::ordered_json stats_json(const automaton_stats& stats, const String& file);

// zel stats FILE: 0, or 2 when the file is not loaded.
int run_stats(const String& file, bool json, std::ostream& out, std::ostream& err);

}  // namespace zel::cli
