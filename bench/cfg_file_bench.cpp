// The .cfg file at its largest: 2000 records of 250 data bytes, written and
// read back through the programs' one reader and writer (each write puts
// the whole file on the disk before it replaces the old one).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "config-tool/model/cfg_format.h"

namespace {

constexpr int kRecords = 2000;
constexpr uint16_t kDataBytes = 250;

// At most 250 records per identifier, well inside the 255 a counter holds.
model::ItemRecordList LargestConfiguration() {
  model::ItemRecordList records;
  uint8_t data[kDataBytes];
  for (int i = 0; i < kRecords; ++i) {
    for (uint16_t b = 0; b < kDataBytes; ++b)
      data[b] = static_cast<uint8_t>(i + b);
    records.Append(model::ItemRecordPtr(model::ItemRecord::Create(
        static_cast<uint8_t>(i / 250), static_cast<uint8_t>(i % 250), data,
        kDataBytes)));
  }
  return records;
}

std::string ScratchPath() {
  return "/tmp/core-bench-" + std::to_string(getpid()) + ".cfg";
}

void BM_CfgWrite2000x250(benchmark::State& state) {
  const model::ItemRecordList records = LargestConfiguration();
  const std::string path = ScratchPath();
  std::string error;
  for (auto _ : state) {
    if (!model::WriteConfigFile(path, records, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  std::remove(path.c_str());
}

void BM_CfgRead2000x250(benchmark::State& state) {
  const std::string path = ScratchPath();
  std::string error;
  if (!model::WriteConfigFile(path, LargestConfiguration(), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  model::ItemRecordList records;
  for (auto _ : state) {
    if (!model::ReadConfigFile(path, records, error) ||
        records.size() != kRecords) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  std::remove(path.c_str());
}

BENCHMARK(BM_CfgWrite2000x250)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CfgRead2000x250)->Unit(benchmark::kMillisecond);

}  // namespace
