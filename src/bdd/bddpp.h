// The BDD engine in one include: nodes, handles, the manager with its
// Boolean operations, the ternary trees of the implicant computations, and
// the copies of functions between managers.
//
// The engine's public face is this header and those it includes, with
// parse_exp_bdd.h (the expression parser object behind Parse_expression),
// cube_text.h and cube_set.h (conjunctions of literals read from texts and
// compared without building a node). Code outside src/bdd includes only
// these; the other headers of the folder open with "Internal to src/bdd".
#pragma once

#include "bdd/bdd.h"
#include "bdd/bdd_node.h"
#include "bdd/bddpp_manager.h"
#include "bdd/isomorphism.h"
#include "bdd/tdd.h"
