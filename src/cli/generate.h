// zel generate: batches of random automata, each built by the vortigen
// construction from a source of its own, tested for determinism as vortigen
// tests it and written whole (temporary file renamed into place), on several
// threads.
//
// Reproducibility: automaton i (counted from 1) of a batch is a function of
// the batch seed, i, the shape and the name alone: its source is seeded with
// batch_member_seed(seed, i), a fixed mixing of the two, never with draws of
// another automaton. So the same command gives the same bytes on any machine,
// whatever the number of threads, and any one automaton of a batch can be
// made again by itself (--index).
//
// Threads share nothing but the work counter and the progress counters: each
// automaton is built, tested and written by one thread, with its own source,
// its own BDD manager (inside the determinism test) and its own error text.
#pragma once

#include <atomic>
#include <cstdint>
#include <iosfwd>

#include "generator/automaton_shape.h"
#include "util/lists.h"

namespace zel::cli {

struct generate_request {
  String name;  // the automaton's name, written in every file's header
  automaton_shape shape;
  std::uint64_t seed = 0;
  int count = 1;    // automata in the batch
  int index = 0;    // 1 .. count: make only that one; 0: all of them
  int jobs = 1;     // threads
  String directory = ".";
  bool progress = false;  // a progress bar on err (the caller decides: a terminal, long work)
};

// The seed of automaton i of the batch seeded with seed: splitmix64's output
// for the position i of the stream that starts at seed, cut to the 32 bits of
// the generator's source.
std::uint32_t batch_member_seed(std::uint64_t seed, int i);

// NAME.zel for a batch of one, else NAME-i.zel with i zero-padded to the
// number of digits of count (NAME-07.zel for i 7 of 10 to 99).
String batch_file_name(const String& name, int i, int count);

// True when name can be an automaton's name: the reader takes a name made
// of letters, digits and underscores, not of digits alone.
bool valid_automaton_name(const String& name);

// A seed from the clock, for a run given none (microseconds since 1970).
std::uint64_t seed_from_clock();

// What became of one automaton.
enum class generation_outcome {
  written,
  refused,            // the shape is refused (inputs, outputs, density): so is every automaton
  too_large,          // the shape cannot fit in memory: so is every automaton
  not_deterministic,  // the determinism test found something; not written
  not_written,        // the file could not be written
  out_of_memory,      // memory ran out while it was built
};

struct generated_automaton {
  int index = 0;  // 0: not made (the batch stopped before it)
  String file;    // the path written, or that would have been
  generation_outcome outcome = generation_outcome::not_written;
  String messages;  // the refusal, the test's report or the write's failure
};

// True when every automaton after this one would end the same way.
bool stops_batch(generation_outcome outcome);

// Builds, tests and writes automaton i of the batch into request.directory.
// Diagnostics go into the result, never to a stream: threads call it side
// by side. progress, when not null, is raised by one per state whose random
// transitions have been drawn, and by the number of states once the
// automaton is done.
generated_automaton generate_one(const generate_request& request, int i,
                                 std::atomic<long long>* progress = nullptr);

// The whole request: automata on request.jobs threads, their messages on err
// in index order once all are done, a progress bar on err when asked.
// Returns the exit status: 0 all written, 2 the shape refused (bad usage), 1
// otherwise (an automaton not deterministic, a file that could not be written).
int run_generate(const generate_request& request, std::ostream& err);

}  // namespace zel::cli
