// The automaton model in one include: declarations, states and runs,
// transitions, and the container with its file writer.
#pragma once

#include "model/container.h"
#include "model/declarations.h"
#include "model/state.h"
#include "model/transition.h"
