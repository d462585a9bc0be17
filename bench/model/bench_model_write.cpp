// Builds an automaton the way the generator does (add_fin_etat, then
// add_fin_transition, then receptivities and actions set in place) and writes
// it with put_zel. Prints the time of each phase, the file size and the peak
// resident memory. Nothing is asserted.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "measure.h"
#include "model/container.h"

using bench::clock_type;
using bench::peak_rss_mb;
using bench::seconds_since;

// Runs the phases in a fixed order, each needing the one before it, and reuses one start variable,
// so every elapsed time is saved before the clock restarts.
int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <states> <transitions per state> <model> <file>\n", argv[0]);
    return 2;
  }
  const int n = std::atoi(argv[1]);
  const int per_state = std::atoi(argv[2]);
  const int modele = std::atoi(argv[3]);
  const std::string file = argv[4];

  zel::zel_tpen_fichier a;
  a.def_modele(modele);
  a.add_type("bool");
  // Done before the first clock start, so it counts in no phase. The fill below relies on these
  // eight inputs and eight actions.
  for (int i = 0; i < 8; ++i) {
    a.add_fin_input(zel::zel_declaration_variables("bool", "I" + std::to_string(i)));
    a.add_fin_output(zel::zel_declaration_variables("bool", "O" + std::to_string(i)));
    a.add_fin_action("O" + std::to_string(i));
  }

  auto start = clock_type::now();
  double x = 3, y = 2;
  for (int k = 0; k < n; ++k) {
    a.add_fin_etat(zel::zel_tpen_etat(1, "state" + std::to_string(k), x, y, zel::zel_run_instance(),
                                      zel::list_int()));
    x += 5;
    // Lays the states out in rows of 200: x runs 3, 8, ... 998, then 1003 passes the limit and the
    // next row starts 5 higher.
    if (x > 1000) {
      x = 3;
      y += 5;
    }
  }
  const double states_time = seconds_since(start);

  start = clock_type::now();
  a.add_fin_transition(zel::zel_tpen_transition(-1, 0, 2.0, 1.0));
  for (int k = 0; k < n; ++k) {
    for (int j = 0; j < per_state; ++j) {
      // With j = 0 the target is the next state, and the last wraps to 0, so these edges alone
      // form a ring through all states. Larger j jump further: n = 1000, k = 0, j = 1 gives 7920 %
      // 1000 = 920. With n = 0 the loop never reaches the modulo.
      const int target = (k + 1 + j * 7919) % n;
      zel::zel_tpen_transition t(k, target, x * 0.5 + j, y * 0.5 + 0.25);
      t.add_point(x * 0.5 + j, y * 0.5 + 0.125);
      a.add_fin_transition(t);
    }
  }
  const double transitions_time = seconds_since(start);

  start = clock_type::now();
  // Fetched after the last add_fin_transition; the entries are then edited in place.
  zel::zel_tpen_transition* table = a.ma_table_transitions();
  for (int i = 0; i < a.nbr_transitions(); ++i) {
    table[i].modif_receptivite("not I0 and I3 and not I5");
    // Two different indices, both within the eight actions: i = 6 gives 6 and 1.
    table[i].add_actions({i % 8, (i + 3) % 8});
  }
  const double fill_time = seconds_since(start);

  start = clock_type::now();
  const std::size_t components = a.mes_composantes().size();
  const double components_time = seconds_since(start);

  start = clock_type::now();
  std::string reason;
  if (!a.put_zel(file, "bench", &reason)) {
    std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), reason.c_str());
    return 1;
  }
  const double write_time = seconds_since(start);

  // Measured after the write time is taken; if the file cannot be opened, the size stays 0 and the
  // line is still printed.
  std::FILE* written = std::fopen(file.c_str(), "rb");
  long size = 0;
  if (written != nullptr) {
    std::fseek(written, 0, SEEK_END);
    size = std::ftell(written);
    std::fclose(written);
  }
  const double mb = static_cast<double>(size) / (1024.0 * 1024.0);
  std::printf(
      "model %d, %d states, %d transitions: states %.3f s, transitions %.3f s, fill %.3f s, "
      "components (%zu) %.3f s, write %.3f s (%.1f MB, %.0f MB/s), peak RSS %ld MB\n",
      modele, n, a.nbr_transitions(), states_time, transitions_time, fill_time, components,
      components_time, write_time, mb, write_time > 0 ? mb / write_time : 0.0, peak_rss_mb());
  return 0;
}
