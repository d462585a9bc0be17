// zel check: the checks of the library on automaton files, with one verdict
// per file. The checks are the determinism test (its report as the library
// writes it), the declaration checks (a name in two kinds of declaration,
// pres against the signals they follow) and the run check (the inputs and
// outputs each external program is declared with, against its own file).
#pragma once

#include <iosfwd>

#include <nlohmann/json.hpp>

#include "model/container.h"
#include "util/lists.h"

namespace zel::cli {

// One check's verdict and report.
struct check_outcome {
  bool clean = true;
  String report;  // empty when clean
};

struct file_check {
  String file;
  bool loaded = false;
  String load_messages;  // why the file was not loaded
  check_outcome determinism;
  check_outcome declarations;
  check_outcome runs;

  // 0 clean, 1 a finding, 2 not loaded.
  int status() const;
};

// The three checks on a loaded automaton. The run check loads the files of
// the external programs with the installed program loader.
void check_automaton(const zel_tpen_fichier& automaton, file_check& result);

// Loads the file and checks it; standard output must be held by the caller
// (the reader and the run check's loads write on it).
file_check check_file(const String& path, std::ostream& err);

// "FILE: clean", "FILE: findings in determinism, runs", "FILE: not loaded".
String verdict_line(const file_check& result);

// The file's verdict as one JSON object:
//   {"file": ..., "verdict": "clean" | "findings" | "not loaded",
//    "status": 0 | 1 | 2, "message": ... (not loaded only),
//    "checks": {"determinism": {"clean": bool, "report": text},
//               "declarations": {...}, "runs": {...}} (loaded only)}
nlohmann::ordered_json check_json(const file_check& result);

// One line of JSON: texts that are not valid UTF-8 (names in Latin-1) get
// the replacement character rather than failing the line.
String json_line(const nlohmann::ordered_json& value);

// zel check over files: a verdict line per file (then the reports of its
// findings), or with json one JSON object per line. Returns the highest
// status of the files.
int run_check(const list_String& files, bool json, std::ostream& out, std::ostream& err);

}  // namespace zel::cli
