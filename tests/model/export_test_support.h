// Shared by the exporter tests: the sample automata whose exports are kept
// as golden texts, a capture of the user warnings, a scratch directory, and
// the exports taken as texts.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/container.h"
#include "model/user_messages.h"
#include "scratch_dir.h"

namespace zel::export_testing {

using testing_support::scratch_dir;

inline String read_file(const String& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline String golden(const String& name) {
  const String text = read_file(String(ZEL_MODEL_TEST_DATA) + "/" + name);
  EXPECT_FALSE(text.empty()) << "no golden file " << name;
  return text;
}

// The user warnings shown while it lives, instead of on standard error.
class warning_capture {
 public:
  warning_capture()
      : previous_(
            set_user_warning_handler([this](const String& text) { shown_.push_back(text); })) {}
  ~warning_capture() { set_user_warning_handler(previous_); }
  warning_capture(const warning_capture&) = delete;
  warning_capture& operator=(const warning_capture&) = delete;

  const list_String& shown() const { return shown_; }

 private:
  list_String shown_;
  user_warning_handler previous_;
};

// What an export wrote, what it shown as warnings and what it wrote on
// standard error.
struct export_result {
  String text;
  list_String warnings;
  String err;
};

enum class exporter { le, strl5, xfig };

inline export_result run_export(const zel_tpen_fichier& a, exporter which,
                                const String& nom = "m") {
  export_result r;
  warning_capture warnings;
  std::ostringstream out;
  ::testing::internal::CaptureStderr();
  switch (which) {
    case exporter::le:
      a.put_le(out, nom);
      break;
    case exporter::strl5:
      a.put_strl5(out, nom);
      break;
    case exporter::xfig:
      a.put_xfig(out);
      break;
  }
  r.err = ::testing::internal::GetCapturedStderr();
  r.text = out.str();
  r.warnings = warnings.shown();
  return r;
}

// The automaton behind the golden texts, under model 0, 1 or 3, with two
// components: every declaration kind, constants with several value slots,
// pres with and without an initial constant, a program run with and without
// a renaming, final and normal states, initial and final transitions, every
// transition kind (an abnormal one too) and priorities 0, 1, 2 and -1.
// Under model 0 the components are one per state as added, so the automaton
// keeps only its first two states there.
inline zel_tpen_fichier sample_automaton(int modele) {
  const list_declaration_variables inputs = {{"pure", "a"}, {"bool", "b"}, {"int", "x"}};
  const list_declaration_variables outputs = {{"bool", "o"}, {"pure", "p"}, {"int", "q"}};
  const list_declaration_variables locals = {{"bool", "l"}};
  const list_declaration_progs progs = {zel_declaration_progs(
      "lib", "sub.zel", "sub", {{"bool", "i1"}, {"bool", "i2"}}, {}, {{"bool", "o1"}})};
  const list_declaration_functions functions = {
      zel_declaration_functions("int", "f", {"int", "bool"}),
      zel_declaration_functions("bool", "g", {})};
  const list_declaration_constants constants = {
      zel_declaration_constants("int", "N", list_assign_values{{0, "3"}}),
      zel_declaration_constants("int", "M", list_assign_values{{0, "4"}, {1, "4u"}, {5, "4"}}),
      zel_declaration_constants("color", "RED", list_assign_values{{2, "\"00\""}})};
  const list_declaration_pres pres = {zel_declaration_pres("pb", "o", "N"),
                                      zel_declaration_pres("pq", "q")};
  zel_tpen_fichier a("ignored", modele, {"bool", "boolean", "color"}, inputs, {}, outputs, locals,
                     {}, progs, functions, constants, pres, {"o", "p", "q", "l"});

  const bool four_states = modele != 0;
  a.add_fin_etat(zel_tpen_etat(1, "s0", 3.0, 2.0, zel_run_instance(), {0}));
  a.add_fin_etat(zel_tpen_etat(2, "s1", 8.5, 2.0, zel_run_instance(0, "b\\i1,o\\o1"), {1}));
  if (four_states) {
    a.add_fin_etat(zel_tpen_etat(1, "s2", 3.0, 7.0, zel_run_instance()));
    a.add_fin_etat(zel_tpen_etat(1, "s3", 8.0, 7.0, zel_run_instance(0, ""), {3}));
  }

  auto add = [&a](int from, int to, int kind, int priority, const char* recept,
                  const list_int& actions, double lx, double ly, const list_double& points = {}) {
    zel_tpen_transition t(from, to, kind, points, lx, ly);
    t.modif_priorite(priority);
    t.modif_receptivite(String(recept));
    t.modif_actions(actions);
    a.add_fin_transition(t);
  };
  add(-1, 0, 1, 0, "1", {}, 2, 1, {1, 0});
  add(0, 1, 0, 0, "a and b", {1}, 5.5, 2);
  add(0, 0, 1, 2, "x >= 3", {0, 2}, 3, 3.5, {2.5, 3, 3.5, 3});
  add(0, 1, 1, -1, "not a", {}, 5.5, 1.5, {5.5, 1});
  add(1, 0, 3, 0, "1", {2}, 5.5, 3);
  if (four_states) {
    add(2, 3, 2, 1, "#b", {}, 5.5, 7);
    add(3, 2, 3, 0, "<2> a or b", {}, 5.5, 8, {5.5, 8});
    add(-1, 2, 0, 0, "1", {3}, 2, 6, {1, 6});
    add(3, -1, 1, 0, "b", {}, 9, 8, {9, 8});
    add(2, 3, 5, 0, "a", {}, 5.5, 6.5);
  }
  return a;
}

// fig2dev reading a figure: its exit status and what it wrote on standard
// error (a warning counts as a failure too).
struct fig2dev_result {
  int status = -1;
  String err;
};

inline fig2dev_result run_fig2dev(const String& fig, const String& language, const String& out) {
  const String err_path = out + ".err";
  const String command =
      "fig2dev -L " + language + " '" + fig + "' '" + out + "' 2> '" + err_path + "'";
  fig2dev_result r;
  r.status = std::system(command.c_str());
  r.err = read_file(err_path);
  std::remove(err_path.c_str());
  return r;
}

// Reads the figure with fig2dev into SVG and PNG; out_stem is where the
// drawings go (".svg" and ".png" appended).
inline void expect_fig2dev_reads(const String& fig, const String& out_stem) {
  for (const char* language : {"svg", "png"}) {
    const String out = out_stem + "." + language;
    const fig2dev_result r = run_fig2dev(fig, language, out);
    EXPECT_EQ(r.status, 0) << fig << " -> " << language;
    EXPECT_EQ(r.err, "") << fig << " -> " << language;
    EXPECT_GT(std::filesystem::exists(out) ? std::filesystem::file_size(out) : 0u, 0u)
        << fig << " -> " << language;
  }
}

}  // namespace zel::export_testing
