// The computed table changes costs only: the same history of operations in
// a manager with the table and in one without must give the same results,
// create the same nodes with the same global ids and leave the same counts.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "bdd_test_support.h"

namespace zel_test {
namespace {

struct node_record {
  long global_id;
  std::int64_t signature;
  int refs;
  bool operator==(const node_record& o) const {
    return std::tie(global_id, signature, refs) == std::tie(o.global_id, o.signature, o.refs);
  }
};

std::vector<node_record> snapshot(bddpp_manager& m) {
  std::vector<node_record> records;
  for (bdd_node* node : m.Map->ordered())
    records.push_back({node->global_id(), node->signature(), node->refs});
  return records;
}

// Replays one pseudo-random history; every result is reported as (global id, link).
class history {
 public:
  history(bool computed_table, unsigned seed) : rng_(seed) {
    m.Bdd_set_computed_table(computed_table);
    for (int i = 0; i < 7; ++i) keep(m.New_var_last("v" + std::to_string(i)));
  }

  std::pair<long, int> step() {
    int choice = draw(13);
    bdd f = pick(), g = pick(), h = pick();
    bdd r;
    switch (choice) {
      case 0:
        r = m.Bdd_and(f, g);
        break;
      case 1:
        r = m.Bdd_or(f, g);
        break;
      case 2:
        r = m.Bdd_xor(f, g);
        break;
      case 3:
        r = m.Bdd_ite(f, g, h);
        break;
      case 4:
        r = m.Bdd_exist(f, m.Bdd_var_by_index(draw(m.var_count)));
        break;
      case 5:
        r = m.Bdd_compose(f, m.Bdd_var_by_index(draw(m.var_count)), g);
        break;
      case 6:
        r = m.Bdd_cube_reduce(f, m.Bdd_satisfy(g));
        break;
      case 7:
        r = m.Bdd_simplify(f, m.Bdd_not(f));
        break;
      case 8:
        r = m.Bdd_one_implicant(f);
        break;
      case 9:  // forget some functions and collect
        for (int i = 0; i < 5 && pool_.size() > 10; ++i)
          pool_.erase(pool_.begin() + draw(pool_.size()));
        m.Bdd_gc();
        r = pick();
        break;
      case 10:
        r = m.New_var_after(draw(m.var_count + 1) - 1, "w" + std::to_string(m.var_count));
        break;
      case 11:
        r = m.Bdd_keep_first_variables(f, draw(m.var_count));
        break;
      default: {
        // A node taken out of the Map is rebuilt by the next operation that needs it.
        bdd built = m.Bdd_and(f, g);
        if (built.node() != m.one_node && !m.Bdd_is_var(built) && !m.Bdd_is_negvar(built))
          m.Map_suppress(built.node());
        r = m.Bdd_and(g, f);
      }
    }
    keep(r);
    return {r.node()->global_id(), r.link_type()};
  }

  bddpp_manager m;

 private:
  int draw(long n) { return static_cast<int>(std::uniform_int_distribution<long>(0, n - 1)(rng_)); }
  bdd pick() { return pool_[draw(pool_.size())]; }
  void keep(const bdd& f) {
    if (pool_.size() < 60)
      pool_.push_back(f);
    else
      pool_[draw(pool_.size())] = f;
  }
  std::mt19937 rng_;
  std::vector<bdd> pool_;
};

TEST(computed_table, changes_no_result_node_or_count) {
  for (unsigned seed : {1u, 2u, 3u}) {
    history with(true, seed), without(false, seed);
    for (int i = 0; i < 400; ++i) {
      ASSERT_EQ(with.step(), without.step()) << "seed " << seed << " step " << i;
      ASSERT_EQ(with.m.Bdd_total_size(), without.m.Bdd_total_size());
    }
    EXPECT_EQ(snapshot(with.m), snapshot(without.m)) << "seed " << seed;
    EXPECT_EQ(with.m.one_node->refs, without.m.one_node->refs);
  }
}

}  // namespace
}  // namespace zel_test
