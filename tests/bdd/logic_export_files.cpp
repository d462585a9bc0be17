// Writes the logic exports of a fixed set of functions for the tools that
// read them (logic_export_consumers.sh). Usage: bdd_logic_export_files <dir>.
//
// In <dir>:
//  - functions.txt: one line "<name> <inputs>" per function;
//  - <name>.cover.blif: the BLIF_print cover in a model frame;
//  - <name>.netlist.blif: the Print_node_for_eval_BLIF netlist in a model
//    frame, with a last gate from the root's net to the output;
//  - <name>.expected: the engine's value of the function on each input
//    pattern, one "0" or "1" per line;
//  - patterns<n>.txt: the 2^n patterns of n inputs, pattern m giving input i
//    the bit i of m (one character per input, input 0 first);
//  - vhdl.txt and <name>.vhd for a few functions: the VHDL netlist in an
//    entity "<name>", and an entity "tb_<name>" that drives every pattern and
//    checks the output against the engine's values.
// Functions are over 1 to 10 inputs x0, x1, ...; the output is the variable o.
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "bdd/bddpp.h"

namespace {

using zel::bdd;
using zel::bddpp_manager;

constexpr int kFunctions = 40;
constexpr int kMaxInputs = 10;

struct sample {
  std::string name;
  int inputs = 0;
  int level = 0;
  bdd f;
};

// Sums of random products, or-ed or xor-ed with a random function of a few
// variables: shapes a cover and a netlist differ on, with covers of a size
// the sum-of-products levels settle quickly.
bdd random_function(bddpp_manager& m, const std::vector<bdd>& x, std::mt19937& rng) {
  int n = static_cast<int>(x.size());
  bdd sum = m.Bdd_zero();
  int products = 1 + static_cast<int>(rng() % 6);
  for (int p = 0; p < products; ++p) {
    bdd product = m.Bdd_one();
    for (int i = 0; i < n; ++i) {
      unsigned pick = rng() % 3;
      if (pick == 1) product = m.Bdd_and(product, x[i]);
      if (pick == 2) product = m.Bdd_and(product, m.Bdd_not(x[i]));
    }
    sum = m.Bdd_or(sum, product);
  }
  int small = n < 4 ? n : 4;
  bdd table = m.Bdd_function_by_id(static_cast<unsigned>(rng()), small, x.data());
  bdd f = rng() % 2 ? m.Bdd_xor(sum, table) : m.Bdd_or(sum, table);
  return rng() % 2 ? m.Bdd_not(f) : f;
}

std::string inputs_line(int n) {
  std::string line;
  for (int i = 0; i < n; ++i) line += " x" + std::to_string(i);
  return line;
}

void write_patterns(const std::string& dir, int n) {
  std::ofstream out(dir + "/patterns" + std::to_string(n) + ".txt");
  for (long m = 0; m < (1L << n); ++m) {
    for (int i = 0; i < n; ++i) out << (((m >> i) & 1) ? '1' : '0');
    out << '\n';
  }
}

// The engine's value of f on pattern m.
std::string values(bddpp_manager& m, const sample& s) {
  std::string text;
  std::vector<int> literals(static_cast<std::size_t>(m.var_count), 2);
  for (long p = 0; p < (1L << s.inputs); ++p) {
    for (int i = 0; i < s.inputs; ++i) literals[i] = (p >> i) & 1;
    text += m.Bdd_is_one_tautologic(m.Bdd_eval(s.f, literals.data())) ? '1' : '0';
  }
  return text;
}

void write_blif(bddpp_manager& m, const std::string& dir, const sample& s, const bdd& o) {
  std::ofstream cover(dir + "/" + s.name + ".cover.blif");
  cover << ".model cover\n.inputs" << inputs_line(s.inputs) << "\n.outputs o\n";
  m.BLIF_print(cover, o, s.f, s.level);
  cover << ".end\n";

  std::ofstream netlist(dir + "/" + s.name + ".netlist.blif");
  netlist << ".model netlist\n.inputs" << inputs_line(s.inputs) << "\n.outputs o\n";
  m.Bdd_clear_marks(s.f);
  m.Print_node_for_eval_BLIF("", "", "n", netlist, s.f.node());
  netlist << ".names n_" << s.f.node()->global_id() << " o\n"
          << (s.f.link_type() == 1 ? "1 1" : "0 1") << "\n.end\n";
}

void write_vhdl(bddpp_manager& m, const std::string& dir, const sample& s,
                const std::string& expected) {
  std::ofstream out(dir + "/" + s.name + ".vhd");
  const std::string& e = s.name;
  const std::string last = std::to_string(s.inputs - 1);
  out << "library ieee;\nuse ieee.std_logic_1164.all;\n"
      << "entity " << e << " is\n  port (";
  for (int i = 0; i < s.inputs; ++i) out << (i > 0 ? ", x" : "x") << i;
  out << " : in std_logic; o : out std_logic);\nend " << e << ";\n"
      << "architecture netlist of " << e << " is\n"
      << "  signal S : std_logic_vector(0 to " << m.Bdd_total_size() << ");\nbegin\n";
  m.Bdd_global_clear_marks();
  for (int i = 0; i < s.inputs; ++i)
    m.Print_node_for_eval_VHDL_input("", "", "S", out, "x" + std::to_string(i));
  m.Print_node_for_eval_VHDL("S", out, s.f.node());
  out << "  o <= " << s.f.vhdl_node_name("S") << ";\nend netlist;\n\n";

  out << "library ieee;\nuse ieee.std_logic_1164.all;\n"
      << "entity tb_" << e << " is\nend tb_" << e << ";\n"
      << "architecture check of tb_" << e << " is\n"
      << "  signal x : std_logic_vector(0 to " << last << ");\n"
      << "  signal o : std_logic;\n"
      << "  constant expected : std_logic_vector(0 to " << expected.size() - 1 << ") := \""
      << expected << "\";\nbegin\n"
      << "  dut : entity work." << e << " port map (";
  for (int i = 0; i < s.inputs; ++i) out << "x" << i << " => x(" << i << "), ";
  out << "o => o);\n"
      << "  process\n  begin\n"
      << "    for m in 0 to " << expected.size() - 1 << " loop\n"
      << "      for i in 0 to " << last << " loop\n"
      << "        if (m / 2**i) mod 2 = 1 then x(i) <= '1'; else x(i) <= '0'; end if;\n"
      << "      end loop;\n"
      << "      wait for 1 ns;\n"
      << "      assert o = expected(m) report \"" << e
      << " differs on pattern \" & integer'image(m) severity failure;\n"
      << "    end loop;\n    wait;\n  end process;\nend check;\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: bdd_logic_export_files <dir>" << std::endl;
    return 2;
  }
  const std::string dir = argv[1];
  for (int n = 1; n <= kMaxInputs; ++n) write_patterns(dir, n);

  bddpp_manager m;
  std::vector<bdd> x;
  for (int i = 0; i < kMaxInputs; ++i) x.push_back(m.New_var_last("x" + std::to_string(i)));
  bdd o = m.New_var_last("o");
  std::mt19937 rng(2024);
  std::vector<sample> samples;
  for (int k = 0; k < kFunctions; ++k) {
    sample s;
    s.name = "f" + std::to_string(k);
    s.inputs = 1 + k % kMaxInputs;
    s.level = k % 4;
    std::vector<bdd> used(x.begin(), x.begin() + s.inputs);
    switch (k) {
      case 0:
        s.f = m.Bdd_zero();
        break;
      case 1:
        s.f = m.Bdd_one();
        break;
      case 2:
        s.f = x[1];
        break;
      case 3:
        s.f = m.Bdd_not(x[2]);
        break;
      default:
        s.f = random_function(m, used, rng);
    }
    samples.push_back(s);
  }

  std::ofstream functions(dir + "/functions.txt");
  std::ofstream vhdl(dir + "/vhdl.txt");
  for (std::size_t k = 0; k < samples.size(); ++k) {
    const sample& s = samples[k];
    std::string expected = values(m, s);
    std::ofstream lines(dir + "/" + s.name + ".expected");
    for (char v : expected) lines << v << '\n';
    write_blif(m, dir, s, o);
    functions << s.name << ' ' << s.inputs << '\n';
    // The constants, single literals, one middle size and the largest.
    if (k == 0 || k == 2 || k == 3 || k == 5 || s.inputs == kMaxInputs) {
      write_vhdl(m, dir, s, expected);
      vhdl << s.name << '\n';
    }
  }
  return 0;
}
