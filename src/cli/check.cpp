/*
 * Runs three checks on automaton files and reports the outcome as text or JSON. For each path,
 * run_check has check_file load the automaton and pass it to check_automaton, which fills one
 * outcome per check. Both output forms then read that result through the same table of checks, and
 * its status feeds the exit status.
 */
#include "cli/check.h"

#include <algorithm>
#include <ostream>

#include "cli/loading.h"

namespace zel::cli {

namespace {

// Pairs a printed name with a pointer to the matching member of file_check, so the loops over
// kChecks reach each outcome without naming it.
struct named_check {
  const char* name;
  check_outcome file_check::*outcome;
};

// In the order they run and are reported.
const named_check kChecks[] = {
    {"determinism", &file_check::determinism},
    {"declarations", &file_check::declarations},
    {"runs", &file_check::runs},
};

// Only a verdict of exactly 1 counts as clean, and the text that came with a clean verdict is
// dropped.
check_outcome outcome_of(int verdict, String report) {
  check_outcome outcome;
  outcome.clean = verdict == 1;
  if (!outcome.clean) outcome.report = std::move(report);
  return outcome;
}

}  // namespace

// Loading is tested first because the outcomes mean nothing for a file whose checks never ran.
// Higher values are worse, which run_check relies on.
int file_check::status() const {
  if (!loaded) return 2;
  return determinism.clean && declarations.clean && runs.clean ? 0 : 1;
}

void check_automaton(const zel_tpen_fichier& automaton, file_check& result) {
  String report;
  int verdict = automaton.test_determinisme(report);
  result.determinism = outcome_of(verdict, std::move(report));
  // A moved-from string has an unspecified value, so it is emptied before the next check writes to
  // it.
  report.clear();
  verdict = automaton.test_exclusion_ES_et_coherence_type_definition_pre(report);
  result.declarations = outcome_of(verdict, std::move(report));
  report.clear();
  verdict = automaton.test_external_progs_io(report);
  result.runs = outcome_of(verdict, std::move(report));
}

file_check check_file(const String& path, std::ostream& err) {
  file_check result;
  result.file = path;
  loaded_automaton loaded = load_automaton(path, err);
  if (!loaded.automaton) {
    result.load_messages = loaded.messages;
    return result;
  }
  result.loaded = true;
  check_automaton(*loaded.automaton, result);
  return result;
}

// With determinism and runs not clean, the line for file f reads "f: findings in determinism,
// runs".
String verdict_line(const file_check& result) {
  switch (result.status()) {
    case 0:
      return result.file + ": clean";
    case 1: {
      String line = result.file + ": findings in ";
      bool first = true;
      for (const named_check& check : kChecks) {
        if ((result.*check.outcome).clean) continue;
        if (!first) line += ", ";
        line += check.name;
        first = false;
      }
      return line;
    }
    default:
      return result.file + ": not loaded";
  }
}

nlohmann::ordered_json check_json(const file_check& result) {
  nlohmann::ordered_json object;
  object["file"] = result.file;
  const int status = result.status();
  object["verdict"] = status == 0 ? "clean" : status == 1 ? "findings" : "not loaded";
  object["status"] = status;
  // An unloaded file gets the loader's messages instead of a "checks" object.
  if (!result.loaded) {
    object["message"] = result.load_messages;
    return object;
  }
  nlohmann::ordered_json checks = nlohmann::ordered_json::object();
  for (const named_check& check : kChecks) {
    const check_outcome& outcome = result.*check.outcome;
    checks[check.name] = {{"clean", outcome.clean}, {"report", outcome.report}};
  }
  object["checks"] = std::move(checks);
  return object;
}

String json_line(const nlohmann::ordered_json& value) {
  // The indent of -1 keeps the value on one line, and the replace handler substitutes invalid
  // UTF-8, where the default handler would throw.
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

int run_check(const list_String& files, bool json, std::ostream& out, std::ostream& err) {
  int status = 0;
  for (const String& path : files) {
    file_check result;
    {
      // Lives only while the file is checked: the inner block destroys it before anything is
      // written to out.
      standard_output_held held;
      result = check_file(path, err);
    }
    // The worst file decides: statuses 0, 2 and 1 give 2, and an empty list gives 0.
    status = std::max(status, result.status());
    if (json) {
      out << json_line(check_json(result)) << '\n';
      continue;
    }
    out << verdict_line(result) << '\n';
    for (const named_check& check : kChecks) {
      // The declaration checks open every entry with a line break: the
      // first one would leave an empty line under the verdict.
      const String& report = (result.*check.outcome).report;
      // An empty report or one of line breaks only gives npos, which min turns into the size, so
      // it is skipped. For "\n\nabc" start is 2, and "abc" is written with a line break added.
      const std::size_t start = std::min(report.find_first_not_of('\n'), report.size());
      if (start == report.size()) continue;
      out.write(report.data() + start, static_cast<std::streamsize>(report.size() - start));
      if (report.back() != '\n') out << '\n';
    }
  }
  out.flush();
  return status;
}

}  // namespace zel::cli
