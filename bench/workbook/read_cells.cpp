// The workbook readers as the benchmark drives them: read a file, count its
// non-empty cells. Built natively as a command and for WebAssembly as a
// module with two C entry points.
#include <cstdint>
#include <string>

#include "lib/error.hpp"
#include "lib/workbook/workbook.hpp"

namespace {

// Non-empty cells of the file, or -1 with `error` set; adds the bytes of
// its texts to `text_bytes`.
long count_cells(const std::uint8_t* data, std::size_t size, std::string& error,
                 long& text_bytes) {
  try {
    const auto workbook = lib::workbook::read_workbook(lib::Bytes(data, size));
    text_bytes += static_cast<long>(workbook.texts.byte_size());
    long cells = 0;
    for (const auto& sheet : workbook.sheets) {
      for (std::size_t r = 0; r < sheet.grid.row_count(); ++r) {
        for (const auto& cell : sheet.grid.row(r)) cells += !cell.is_empty();
      }
    }
    return cells;
  } catch (const lib::Error& e) {
    error = e.what();
    return -1;
  }
}

}  // namespace

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

namespace {
std::string last_error;
long text_bytes = 0;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE long read_cells(const std::uint8_t* data, std::size_t size) {
  return count_cells(data, size, last_error, text_bytes);
}
extern "C" EMSCRIPTEN_KEEPALIVE long read_text_bytes() { return text_bytes; }
extern "C" EMSCRIPTEN_KEEPALIVE const char* last_error_text() { return last_error.c_str(); }

#else
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

long peak_rss_bytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024L;
}

int main(int argc, char** argv) {
  std::vector<std::vector<std::uint8_t>> files;
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const long baseline = peak_rss_bytes();
  long cells = 0, text_bytes = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string error;
    const long n = count_cells(files[i].data(), files[i].size(), error, text_bytes);
    if (n < 0) {
      std::fprintf(stderr, "%s: %s\n", argv[i + 1], error.c_str());
      return 1;
    }
    cells += n;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf(
      "{\"reader\":\"native\",\"cells\":%ld,\"seconds\":%.6f,\"peakBytes\":%ld,\"textBytes\":%ld}\n",
      cells, seconds, peak_rss_bytes() - baseline, text_bytes);
  return 0;
}
#endif
