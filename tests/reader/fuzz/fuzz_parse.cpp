// libFuzzer target for the loader: every input becomes a file that parse()
// reads. A load must end in a container or in null, never in a crash, a leak
// or a hang. When the container that a load gives is written and that file
// loads again, writing it once more must give the same bytes.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "reader/parse_zel.h"

namespace {

const std::string& scratch_dir() {
  static const std::string dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/zel_fuzz_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  return dir;
}

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = scratch_dir() + "/input.zel";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::unique_ptr<zel::zel_tpen_fichier> loaded(zel::parse(input));
  if (zel::pzel_parser != nullptr) std::abort();
  if (!loaded) return 0;

  const std::string first = scratch_dir() + "/first.zel";
  const std::string second = scratch_dir() + "/second.zel";
  std::remove(first.c_str());
  loaded->put_zel(first, "fuzz");
  std::unique_ptr<zel::zel_tpen_fichier> again(zel::parse(first));
  if (!again) return 0;
  again->put_zel(second, "fuzz");
  if (read_all(first) != read_all(second)) std::abort();
  return 0;
}
