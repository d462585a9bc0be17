// The verdicts of zel check on automata made here, their JSON form, and JSON
// lines of texts that are not UTF-8.
#include "cli/check.h"

#include <gtest/gtest.h>

namespace zel::cli {
namespace {

// One state, its transitions given as (receptivity, priority).
zel_tpen_fichier one_state(std::initializer_list<std::pair<const char*, int>> transitions) {
  zel_tpen_fichier automaton;
  automaton.def_modele(0);
  automaton.add_fin_input(zel_declaration_variables("bool", "a"));
  automaton.add_fin_input(zel_declaration_variables("bool", "b"));
  automaton.add_fin_etat(zel_tpen_etat(1, "s", 0, 0, zel_run_instance()));
  for (const auto& [receptivity, priority] : transitions) {
    zel_tpen_transition t(0, 0, 0.0, 0.0);
    t.modif_receptivite(receptivity);
    t.modif_priorite(priority);
    automaton.add_fin_transition(t);
  }
  return automaton;
}

TEST(check, verdicts) {
  const struct {
    zel_tpen_fichier automaton;
    int status;
    const char* verdict;
  } cases[] = {
      {one_state({{"a", 0}, {"not a", 0}}), 0, "f.zel: clean"},
      {one_state({{"a", 0}, {"b", 0}}), 1, "f.zel: findings in determinism"},
      // The priority masks the overlap; the gap stays.
      {one_state({{"a", 0}, {"b", 1}, {"not a and not b", 2}}), 0, "f.zel: clean"},
  };
  for (const auto& c : cases) {
    file_check result;
    result.file = "f.zel";
    result.loaded = true;
    check_automaton(c.automaton, result);
    EXPECT_EQ(result.status(), c.status) << c.verdict;
    EXPECT_EQ(verdict_line(result), c.verdict);
    EXPECT_EQ(result.determinism.report.empty(), c.status == 0);
  }

  zel_tpen_fichier clash = one_state({{"1", 0}});
  clash.add_fin_output(zel_declaration_variables("bool", "a"));
  file_check result;
  result.file = "f.zel";
  result.loaded = true;
  check_automaton(clash, result);
  EXPECT_EQ(verdict_line(result), "f.zel: findings in declarations");
  EXPECT_EQ(result.declarations.report, "\nSignal \"a\" is defined as input and output");
}

TEST(check, json_of_each_verdict) {
  file_check missing;
  missing.file = "gone.zel";
  missing.load_messages = "FILE NOT FOUND !";
  EXPECT_EQ(json_line(check_json(missing)),
            R"({"file":"gone.zel","verdict":"not loaded","status":2,"message":"FILE NOT FOUND !"})");

  file_check findings;
  findings.file = "f.zel";
  findings.loaded = true;
  check_automaton(one_state({{"a", 0}, {"b", 0}}), findings);
  const nlohmann::ordered_json object = check_json(findings);
  EXPECT_EQ(object["verdict"], "findings");
  EXPECT_EQ(object["status"], 1);
  EXPECT_EQ(object["checks"]["determinism"]["clean"], false);
  EXPECT_EQ(object["checks"]["determinism"]["report"], findings.determinism.report);
  EXPECT_EQ(object["checks"]["runs"]["clean"], true);
}

// Names in a file may be Latin-1: the line is still written, with the
// replacement character, rather than the dump failing.
TEST(check, json_lines_of_texts_that_are_not_utf8) {
  nlohmann::ordered_json object;
  object["file"] = "\xe9t\xe9.zel";
  object["report"] = "in state \xe9tat :\n";
  EXPECT_EQ(json_line(object),
            "{\"file\":\"\xef\xbf\xbdt\xef\xbf\xbd.zel\",\"report\":\"in state \xef\xbf\xbdtat :\\n\"}");
}

}  // namespace
}  // namespace zel::cli
