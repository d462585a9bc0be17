// The BDD engine in one include: nodes, handles, the manager with its
// Boolean operations, the ternary trees of the implicant computations, and
// the copies of functions between managers.
#pragma once

#include "bdd/bdd.h"
#include "bdd/bdd_node.h"
#include "bdd/bddpp_manager.h"
#include "bdd/isomorphism.h"
#include "bdd/tdd.h"
