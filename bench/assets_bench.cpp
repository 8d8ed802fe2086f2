// Serving cost of the interface script: lookupAsset (path rules, Brotli, MIME) against a bare
// BrotliDecoderDecompress of the same stored bytes into a fresh buffer. Target: at most 1.1x.
#include <brotli/decode.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "embedded_assets.h"
#include "figure_report.h"
#include "shell/assets/asset_server.h"

namespace {

using Clock = std::chrono::steady_clock;
// The count is odd, so median() lands on a true middle sample: 41 samples give index 20, with 20
// samples on each side.
constexpr int kRounds = 41;

// Runs the work once and returns its wall time in microseconds, taken on the steady clock so that
// clock adjustments cannot skew a sample.
template <class Work>
double microseconds(Work&& work) {
  auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Takes the samples by value, so nth_element reorders a copy and not the caller's vector. The
// vector must not be empty.
double median(std::vector<double> samples) {
  std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
  return samples[samples.size() / 2];
}

}  // namespace

int main() {
  const context::EmbeddedAssetTable table = brellin_lib::embeddedAssetTable();
  // Takes the first entry, in the table's own order, whose key starts with /assets/ and ends with
  // .js.
  auto script = std::find_if(table.files.begin(), table.files.end(), [](const auto& file) {
    return file.first.starts_with("/assets/") && file.first.ends_with(".js");
  });
  if (script == table.files.end()) {
    std::fprintf(stderr, "bench_assets: the asset table holds no script under /assets/\n");
    return 1;
  }
  const std::string& key = script->first;
  const context::EmbeddedFile& file = script->second;

  // Both sides add to sink so that their work has a visible effect and cannot be dropped. Only
  // sink % 10 is printed.
  std::size_t sink = 0;
  std::vector<double> served;
  std::vector<double> bare;
  // Alternating the two keeps drifts of the machine from favouring either side.
  for (int round = 0; round < kRounds; ++round) {
    served.push_back(microseconds([&] { sink += shell::lookupAsset(table, key)->bytes.size(); }));
    bare.push_back(microseconds([&] {
      // The fresh buffer is allocated inside the timed lambda, so the allocation counts in the
      // bare figure too.
      std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[file.plainSize]);
      std::size_t size = file.plainSize;
      // size goes in as the buffer's capacity and comes back as the decoded length.
      BrotliDecoderDecompress(file.brotli.size(), file.brotli.data(), &size, out.get());
      sink += size + out[size / 2];
    }));
  }
  double servedMedian = median(served);
  double bareMedian = median(bare);
  std::printf("script %s: %zu bytes stored, %zu served (checksum %zu)\n", key.c_str(), file.brotli.size(),
              file.plainSize, sink % 10);
  std::printf("lookupAsset median %.0f us, bare BrotliDecoderDecompress median %.0f us\n", servedMedian, bareMedian);
  bench::FigureReport report;
  // A ratio above 1.1, or one that is not finite, makes exitStatus() return the past-target
  // status.
  report.ratio("serving the script vs a bare Brotli decompression", servedMedian / bareMedian, 1.1);
  return report.exitStatus();
}
