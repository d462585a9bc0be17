// Loads .zel files with the reader and compares the speed with a plain read
// of the same bytes and with the scanner alone: prints, per file, its size,
// the best time of each over a few rounds as MB/s, the ratio of the load to
// the plain read, the fresh memory a load touches (its floor on this machine)
// and the peak memory of the process.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

#include "measure.h"
#include "reader/parse_zel.h"
#include "reader/scanner.h"

namespace {

using bench::clock_type;
using bench::peak_rss_mb;
using bench::seconds_since;

// Reads every byte through a stream, as a program that only wants the bytes would.
std::size_t plain_read(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> block(std::size_t{1} << 20);
  std::size_t total = 0;
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
    total += static_cast<std::size_t>(in.gcount());
  }
  return total;
}

// Cuts the file into tokens and nothing more: the floor under any load.
std::size_t scan_only(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ofstream skipped("/dev/null");
  zelFlexLexer scanner(&in, &skipped);
  std::size_t tokens = 0;
  while (scanner.yylex() != 0) ++tokens;
  return tokens;
}

// Pages the process has touched for the first time so far: each costs the
// machine's fresh-memory rate (bench_fresh_memory), whatever the code does.
long fresh_pages() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: bench_reader_load <file.zel>... [-r rounds]\n";
    return 2;
  }
  int rounds = 3;
  std::vector<const char*> files;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "-r" && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else {
      files.push_back(argv[i]);
    }
  }
  // The loader names each file on standard output; keep the table readable.
  std::FILE* table = fdopen(dup(1), "w");
  std::freopen("/dev/null", "w", stdout);
  std::fprintf(table, "%-14s %8s %10s %10s %10s %8s %8s %12s %12s\n", "file", "MB", "read MB/s",
               "scan MB/s", "load MB/s", "load s", "ratio", "transitions", "fresh MB");
  for (const char* path : files) {
    double best_read = 1e30;
    double best_load = 1e30;
    double best_scan = 1e30;
    std::size_t bytes = 0;
    int transitions = -1;
    long fewest_pages = -1;
    for (int r = 0; r < rounds; ++r) {
      auto start = clock_type::now();
      bytes = plain_read(path);
      best_read = std::min(best_read, seconds_since(start));
      start = clock_type::now();
      scan_only(path);
      best_scan = std::min(best_scan, seconds_since(start));
      start = clock_type::now();
      const long pages_before = fresh_pages();
      std::unique_ptr<zel::zel_tpen_fichier> a(zel::parse(path));
      best_load = std::min(best_load, seconds_since(start));
      const long pages = fresh_pages() - pages_before;
      if (fewest_pages < 0 || pages < fewest_pages) fewest_pages = pages;
      if (!a) {
        std::fprintf(table, "%s: load failed\n", path);
        return 1;
      }
      transitions = a->nbr_transitions();
    }
    const double mb = static_cast<double>(bytes) / 1e6;
    std::fprintf(table, "%-14s %8.1f %10.0f %10.0f %10.0f %8.3f %7.1fx %12d %12.0f\n", path, mb,
                 mb / best_read, mb / best_scan, mb / best_load, best_load, best_load / best_read,
                 transitions, static_cast<double>(fewest_pages) * 4096 / 1e6);
    std::fflush(table);
  }
  std::fprintf(table, "peak memory: %ld MB\n", peak_rss_mb());
  return 0;
}
