#include "cli/generate.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <thread>
#include <vector>

#include "cli/progress_bar.h"
#include "generator/random_automaton.h"
#include "model/container.h"
#include "util/block_writer.h"
#include "util/platform.h"
#include "util/random_source.h"

namespace zel::cli {

namespace {

// The construction's error stream, as one automaton's thread sees it: the
// "etat k" line of each state only counts towards the progress (a batch
// would otherwise print a line per state of every automaton); every other
// line (refusals, "compensation") is kept for the report.
class construction_lines : public std::streambuf {
 public:
  explicit construction_lines(std::atomic<long long>* progress) : progress_(progress) {}

  const String& kept() const { return kept_; }

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) take(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) take(s[i]);
    return n;
  }

 private:
  void take(char c) {
    line_ += c;
    if (c != '\n') return;
    if (line_.compare(0, 5, "etat ") == 0) {
      if (progress_ != nullptr) progress_->fetch_add(1, std::memory_order_relaxed);
    } else {
      kept_ += line_;
    }
    line_.clear();
  }

  std::atomic<long long>* progress_;
  String line_;
  String kept_;
};

String path_in(const String& directory, const String& file) {
  if (directory.empty() || directory == ".") return file;
  return directory.back() == '/' ? directory + file : directory + "/" + file;
}

const char* const kOutOfMemory = "not enough memory to build the automaton, not written";

}  // namespace

std::uint32_t batch_member_seed(std::uint64_t seed, int i) {
  // splitmix64 (Steele, Lea and Flood): a Weyl sequence from seed, each of
  // its terms mixed so that neighbouring seeds and indexes give unrelated
  // outputs.
  std::uint64_t z = seed + 0x9e3779b97f4a7c15ULL * static_cast<std::uint64_t>(i);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  return static_cast<std::uint32_t>(z >> 32);
}

String batch_file_name(const String& name, int i, int count) {
  if (count <= 1) return name + ".zel";
  const String number = std::to_string(i);
  const std::size_t width = std::to_string(count).size();
  return name + "-" + String(width > number.size() ? width - number.size() : 0, '0') + number +
         ".zel";
}

bool valid_automaton_name(const String& name) {
  if (name.empty()) return false;
  bool digits_only = true;
  for (char c : name) {
    const bool digit = c >= '0' && c <= '9';
    const bool word = digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    if (!word) return false;
    digits_only = digits_only && digit;
  }
  return !digits_only;
}

std::uint64_t seed_from_clock() {
  const platform::wall_clock now = platform::now();
  return static_cast<std::uint64_t>(now.seconds) * 1000000u +
         static_cast<std::uint64_t>(now.microseconds);
}

bool stops_batch(generation_outcome outcome) {
  return outcome == generation_outcome::refused || outcome == generation_outcome::too_large ||
         outcome == generation_outcome::not_written;
}

generated_automaton generate_one(const generate_request& request, int i,
                                 std::atomic<long long>* progress) {
  generated_automaton result;
  result.index = i;
  result.file = path_in(request.directory, batch_file_name(request.name, i, request.count));
  construction_lines lines(progress);
  std::ostream err(&lines);
  try {
    zel_tpen_fichier automaton;
    automaton.def_modele(0);
    random_source source;
    construction_options options;
    options.source = &source;
    const std::uint32_t seed = batch_member_seed(request.seed, i);
    options.seed_source = [&source, seed] { source.seed(seed); };
    // The automata being built at once share the memory.
    options.memory_limit = platform::usable_memory_bytes() / std::max(1, request.jobs);
    const construction_status status =
        construct_random_automaton(automaton, request.shape, err, options);
    err.flush();
    if (status != construction_status::built) {
      result.outcome = status == construction_status::too_large ? generation_outcome::too_large
                                                                : generation_outcome::refused;
      result.messages = lines.kept();
      return result;
    }
    if (!request.shape.graph_only) {
      String report;
      if (automaton.test_determinisme(report) == 0) {
        result.outcome = generation_outcome::not_deterministic;
        result.messages = result.file + ": not deterministic, not written\n" + report;
        if (result.messages.back() != '\n') result.messages += '\n';
        return result;
      }
    }
    // Whole or not at all under its final name, but not pushed to the disk
    // one file at a time: every member of a batch can be made again from
    // its seed, and waiting for the disk after each file would make the
    // batch as slow as the disk, whatever the number of threads.
    write_options file_options = write_options::safe();
    file_options.sync_before_rename = false;
    block_writer file;
    String reason;
    bool written = false;
    if (file.open(result.file, file_options, &reason)) {
      automaton.put_zel(file, request.name);
      written = file.close(&reason);
    }
    if (written) {
      result.outcome = generation_outcome::written;
    } else {
      result.outcome = generation_outcome::not_written;
      result.messages = result.file + ": cannot be written: " + reason + "\n";
    }
  } catch (const std::bad_alloc&) {
    result.outcome = generation_outcome::out_of_memory;
    result.messages = result.file + ": " + kOutOfMemory + "\n";
  } catch (const std::length_error&) {
    result.outcome = generation_outcome::out_of_memory;
    result.messages = result.file + ": " + kOutOfMemory + "\n";
  }
  if (progress != nullptr) progress->fetch_add(std::max(0, request.shape.states));
  return result;
}

int run_generate(const generate_request& request, std::ostream& err) {
  const int first = request.index > 0 ? request.index : 1;
  const int last = request.index > 0 ? request.index : request.count;
  const int total = last - first + 1;
  const int jobs = std::clamp(request.jobs, 1, total);

  std::vector<generated_automaton> results(static_cast<std::size_t>(total));
  std::atomic<int> next{first};
  std::atomic<bool> stop{false};
  std::atomic<long long> progress{0};
  std::atomic<int> finished{0};
  std::mutex mutex;
  std::condition_variable all_done;
  int workers_left = jobs;

  auto work = [&] {
    for (;;) {
      const int i = next.fetch_add(1);
      if (i > last || stop.load()) break;
      generated_automaton& result = results[static_cast<std::size_t>(i - first)];
      result = generate_one(request, i, &progress);
      if (stops_batch(result.outcome)) stop.store(true);
      finished.fetch_add(1);
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (--workers_left == 0) all_done.notify_all();
  };

  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(jobs));
  for (int t = 0; t < jobs; ++t) threads.emplace_back(work);
  {
    // Each automaton counts its states twice: once as they are drawn, once
    // when it is tested and written.
    const long long units = 2LL * std::max(1, request.shape.states) * total;
    progress_bar bar(err, units, total == 1 ? "automaton" : "automata");
    std::unique_lock<std::mutex> lock(mutex);
    while (workers_left > 0) {
      all_done.wait_for(lock, std::chrono::milliseconds(200));
      if (request.progress && workers_left > 0) bar.show(progress.load(), finished.load(), total);
    }
  }
  for (std::thread& thread : threads) thread.join();

  // The refusal of a shape is the same for every automaton: said once.
  int status = 0;
  bool refusal_shown = false;
  for (const generated_automaton& result : results) {
    if (result.index == 0) continue;
    switch (result.outcome) {
      case generation_outcome::written:
        continue;
      case generation_outcome::refused:
      case generation_outcome::too_large:
        if (!refusal_shown) err << "zel: error: " << result.messages;
        refusal_shown = true;
        if (result.outcome == generation_outcome::refused) status = 2;
        break;
      default:
        err << "zel: error: " << result.messages;
        break;
    }
    if (status == 0) status = 1;
  }
  return status;
}

}  // namespace zel::cli
