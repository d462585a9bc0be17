// Sums of products at four levels of effort, and the essential implicants
// they rest on. Every level returns a list whose disjunction is f.
#include <cstdlib>
#include <iostream>
#include <vector>

#include "bdd/bddpp_manager.h"
#include "bdd/sop_table.h"

namespace zel {

namespace {

// suffix[i] is the disjunction of list[i..n-1]; suffix[n] the constant zero.
std::vector<bdd> suffix_disjunctions(bddpp_manager& m, const list_bdd& list) {
  std::vector<bdd> suffix(list.size() + 1, m.Bdd_zero());
  for (std::size_t i = list.size(); i-- > 0;) suffix[i] = m.Bdd_or(list[i], suffix[i + 1]);
  return suffix;
}

}  // namespace

// ===================================================================== dispatch

void bddpp_manager::Bdd_sop(const bdd& f, list_bdd& list, int level) {
  if (!owns(f)) {
    std::cerr << "ERROR in bddpp_manager::Bdd_sop():" << std::endl;
    std::cerr << "   bdd : " << f << ", is not allocated or associated with a bad BDD manager..."
              << std::endl;
    std::exit(1);
  }
  switch (level) {
    case 1:
      Bdd_sop_1(f, list);
      break;
    case 2:
      Bdd_sop_2(f, list);
      break;
    case 3:
      Bdd_sop_2plus(f, list);
      break;
    default:
      Bdd_sop_0(f, list);
  }
}

int bddpp_manager::Bdd_sop(const bdd& f, bdd* array, int level) {
  std::cerr << "warning: calling obsolete version of bddpp_manager::Bdd_sop() ..." << std::endl;
  list_bdd list;
  Bdd_sop(f, list, level);
  for (std::size_t i = 0; i < list.size(); ++i) array[i] = list[i];
  return static_cast<int>(list.size());
}

// ===================================================================== level 0: path cubes

void bddpp_manager::Bdd_sop_0(const bdd& f, list_bdd& list) {
  list.clear();
  if (Bdd_is_one_tautologic(f)) {
    list.push_back(f);
    return;
  }
  bdd rest = f;
  while (!Bdd_is_zero_tautologic(rest)) {
    bdd cube = Bdd_satisfy(rest);
    list.push_back(cube);
    rest = Bdd_and(rest, Bdd_not(cube));
  }
}

// ===================================================================== level 1: expanded cubes

void bddpp_manager::Bdd_sop_1(const bdd& f, list_bdd& list) {
  list.clear();
  if (Bdd_is_tautology(f)) {
    list.push_back(f);
    return;
  }
  list_bdd cubes;
  Bdd_sop_0(f, cubes);
  std::vector<int> marks(var_count);
  list_bdd working;
  working.reserve(cubes.size());
  for (const bdd& cube : cubes) {
    // A literal goes when the cube without it still implies f; the literals
    // tried are those of the path cube, whatever has been dropped since.
    bdd p = cube;
    Present_variables(cube, marks.data());
    for (long index = 0; index < var_count; ++index) {
      if (!marks[index]) continue;
      bdd d = Bdd_exist(p, Bdd_var_by_index(index));
      if (Bdd_is_one_tautologic(Bdd_reduce(f, d))) p = d;
    }
    working.push_back(p);
  }
  // An element goes when the others still cover f. Only earlier elements can
  // have gone when position i is examined, so the others are the kept ones
  // before i and all those after it.
  std::vector<bdd> after = suffix_disjunctions(*this, working);
  std::vector<bool> removed(working.size(), false);
  bdd kept_before = Bdd_zero();
  for (std::size_t i = 0; i < working.size(); ++i) {
    if (Bdd_equiv(Bdd_or(kept_before, after[i + 1]), f)) {
      removed[i] = true;
    } else {
      kept_before = Bdd_or(kept_before, working[i]);
    }
  }
  for (std::size_t i = 0; i < working.size(); ++i)
    if (!removed[i]) list.push_back(working[i]);
}

// ===================================================================== essential implicants

void bddpp_manager::Bdd_essential_implicants(const bdd& f, list_bdd& essentials, list_bdd& others) {
  essentials.clear();
  others.clear();
  list_bdd primes;
  Bdd_prime_implicants(f, primes);
  std::vector<bdd> after = suffix_disjunctions(*this, primes);
  bdd before = Bdd_zero();
  for (std::size_t i = 0; i < primes.size(); ++i) {
    // Essential: the other primes together do not cover f.
    if (Bdd_equiv(Bdd_or(before, after[i + 1]), f)) {
      others.push_back(primes[i]);
    } else {
      essentials.push_back(primes[i]);
    }
    before = Bdd_or(before, primes[i]);
  }
}

// ===================================================================== level 2: primes

void bddpp_manager::Bdd_sop_2(const bdd& f, list_bdd& list) {
  list.clear();
  list_bdd essentials, others;
  Bdd_essential_implicants(f, essentials, others);
  bdd covered = Bdd_zero();
  for (const bdd& e : essentials) {
    list.push_back(e);
    covered = Bdd_or(e, covered);
  }
  // Greedy passes: the first other prime disjoint from what is covered.
  bool stalled = false;
  while (!Bdd_equiv(covered, f)) {
    bdd before = covered;
    for (const bdd& s : others) {
      if (Bdds_excl(s, covered)) {
        list.push_back(s);
        covered = Bdd_or(s, covered);
        break;
      }
    }
    if (covered == before) {
      stalled = true;
      break;
    }
  }
  // Then any prime that still adds something, in order.
  if (stalled) {
    for (const bdd& s : others) {
      if (Bdd_equiv(covered, f)) break;
      bdd wider = Bdd_or(s, covered);
      if (wider != covered) {
        list.push_back(s);
        covered = wider;
      }
    }
  }
  list_bdd level1;
  Bdd_sop_1(f, level1);
  if (level1.size() < list.size()) list = std::move(level1);
}

// ===================================================================== level 3: fixed covers

void bddpp_manager::Bdd_sop_2plus(const bdd& f, list_bdd& list) {
  // With fewer than four variables no tabulated function exists: level 2.
  if (find_tabulated_cover(*this, f, list)) return;
  Bdd_sop_2(f, list);
}

}  // namespace zel
