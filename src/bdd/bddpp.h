// The BDD engine in one include: nodes, handles, the manager with its
// Boolean operations, and the ternary trees of the implicant computations.
#pragma once

#include "bdd/bdd.h"
#include "bdd/bdd_node.h"
#include "bdd/bddpp_manager.h"
#include "bdd/tdd.h"
