// The n-queens function built with this engine: one variable per square
// ("x" followed by i * n + j, in row order), the board built square by
// square. The caller decides whether the manager collects on its own. Shared by the
// comparison with BuDDy and by the benchmark of the diagnostics and copies.
#pragma once

#include "bdd/bddpp.h"

zel::bdd build_queens(zel::bddpp_manager& m, int n);
