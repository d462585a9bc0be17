/*
 * Builds a function that is true exactly for the boards with n queens, none attacking another. It
 * first requires a queen in every row, then adds for each square that a queen there excludes the
 * others on its row, column and both diagonals.
 */
#include "queens.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

zel::bdd build_queens(zel::bddpp_manager& m, int n) {
  std::vector<std::vector<zel::bdd>> X(n, std::vector<zel::bdd>(n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) X[i][j] = m.New_var_last("x" + std::to_string(i * n + j));
  zel::bdd queen = m.Bdd_one();
  for (int i = 0; i < n; ++i) {
    zel::bdd e = m.Bdd_zero();
    for (int j = 0; j < n; ++j) e = m.Bdd_or(e, X[i][j]);
    queen = m.Bdd_and(queen, e);
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      zel::bdd a = m.Bdd_one(), b = m.Bdd_one(), c = m.Bdd_one(), d = m.Bdd_one();
      for (int l = 0; l < n; ++l)
        if (l != j) a = m.Bdd_and(a, m.Bdd_implication(X[i][j], m.Bdd_not(X[i][l])));
      for (int k = 0; k < n; ++k)
        if (k != i) b = m.Bdd_and(b, m.Bdd_implication(X[i][j], m.Bdd_not(X[k][j])));
      for (int k = 0; k < n; ++k) {
        int ll = k - i + j;
        if (ll >= 0 && ll < n && k != i)
          c = m.Bdd_and(c, m.Bdd_implication(X[i][j], m.Bdd_not(X[k][ll])));
      }
      for (int k = 0; k < n; ++k) {
        // Column on the other diagonal: from i = 2, j = 3, row 0 gives 5, kept only when n is
        // above 5.
        int ll = i + j - k;
        if (ll >= 0 && ll < n && k != i)
          d = m.Bdd_and(d, m.Bdd_implication(X[i][j], m.Bdd_not(X[k][ll])));
      }
      queen = m.Bdd_and(queen, m.Bdd_and(m.Bdd_and(m.Bdd_and(a, b), c), d));
    }
  }
  return queen;
}
