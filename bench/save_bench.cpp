// Save serializer costs, each next to a reference run in the same process: writing a save file of
// 2,000 keys atomically (against writing the same bytes with one plain write and flush), the part
// of a store the frame pays when the write happens on the save writer's thread, and
// 1,000,000 in-memory reads and writes (against a plain hash map of the same keys).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "engine/storage/SaveSerializer.h"

namespace {

namespace fs = std::filesystem;
using eng::storage::SaveSerializer;
using eng::storage::SaveSettings;

const fs::path kFolder = fs::temp_directory_path() / "outpost_save_bench";
const SaveSettings kPlayer{"Save/Player.es3"};

std::vector<std::string> Keys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("NeedCurrency_" + std::to_string(i % 7) + "_Level_Bridge_" + std::to_string(i));
  return keys;
}

// A file like a late planet's: mostly ints, some floats, bools, texts and object times.
void Fill(SaveSerializer& s, const std::vector<std::string>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    switch (i % 5) {
      case 0: s.Save(keys[i], static_cast<std::int32_t>(i), kPlayer); break;
      case 1: s.Save(keys[i], static_cast<float>(i) * 0.37f, kPlayer); break;
      case 2: s.Save(keys[i], i % 2 == 0, kPlayer); break;
      case 3: s.Save(keys[i], std::string("Planet_") + std::to_string(i), kPlayer); break;
      default: s.Save(keys[i], eng::device::DateTime::FromUnixSeconds(1.7e9 + static_cast<double>(i)), kPlayer); break;
    }
  }
}

void BM_WriteSaveFile2000Keys(benchmark::State& state) {
  SaveSerializer s(kFolder);
  Fill(s, Keys(2000));
  for (auto _ : state) s.WriteToDisk(kPlayer);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.InMemory(kPlayer)->Encode().size()));
}
BENCHMARK(BM_WriteSaveFile2000Keys)->Unit(benchmark::kMillisecond);

// What a store costs the frame (target: at most 0.5 ms): the snapshot of a 2,000-key file handed
// to the save writer, which encodes and writes it on its own thread. The writes themselves are
// waited for outside the timed part; compare with BM_WriteSaveFile2000Keys, the whole write.
void BM_StoreOnTheFrame2000Keys(benchmark::State& state) {
  SaveSerializer s(kFolder);
  Fill(s, Keys(2000));
  for (auto _ : state) {
    // Timed by hand: pausing the benchmark's own timer costs more than the store itself.
    const auto start = std::chrono::steady_clock::now();
    s.WriteToDiskInBackground(kPlayer);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    s.Flush();
  }
}
BENCHMARK(BM_StoreOnTheFrame2000Keys)->UseManualTime()->Unit(benchmark::kMillisecond);

// The snapshot alone, the part of that cost that grows with the file.
void BM_SnapshotOnly2000Keys(benchmark::State& state) {
  SaveSerializer s(kFolder);
  Fill(s, Keys(2000));
  for (auto _ : state) benchmark::DoNotOptimize(s.InMemory(kPlayer)->Snapshot());
}
BENCHMARK(BM_SnapshotOnly2000Keys)->Unit(benchmark::kMillisecond);

// Reference: the same bytes, one write and one flush, in place (what an unsafe save would cost).
void BM_Reference_PlainWriteSameBytes(benchmark::State& state) {
  SaveSerializer s(kFolder);
  Fill(s, Keys(2000));
  const std::string bytes = s.InMemory(kPlayer)->Encode();
  const fs::path path = kFolder / "plain.bin";
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::fsync(fd);
    ::close(fd);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Reference_PlainWriteSameBytes)->Unit(benchmark::kMillisecond);

void BM_EncodeOnly2000Keys(benchmark::State& state) {
  SaveSerializer s(kFolder);
  Fill(s, Keys(2000));
  for (auto _ : state) benchmark::DoNotOptimize(s.InMemory(kPlayer)->Encode());
}
BENCHMARK(BM_EncodeOnly2000Keys)->Unit(benchmark::kMillisecond);

void BM_LoadSaveFile2000Keys(benchmark::State& state) {
  {
    SaveSerializer s(kFolder);
    Fill(s, Keys(2000));
    s.WriteToDisk(kPlayer);
  }
  for (auto _ : state) {
    SaveSerializer s(kFolder);
    s.LoadIntoMemory(kPlayer);
    benchmark::DoNotOptimize(s.KeyExists("x", kPlayer));
  }
}
BENCHMARK(BM_LoadSaveFile2000Keys)->Unit(benchmark::kMillisecond);

// 1,000,000 operations: half typed reads with a default, half saves, over 2,000 keys.
void BM_InMemoryMillionReadsAndWrites(benchmark::State& state) {
  SaveSerializer s(kFolder);
  auto keys = Keys(2000);
  for (auto& k : keys) s.Save(k, std::int32_t{1}, kPlayer);
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (int i = 0; i < 500'000; ++i) {
      const std::string& key = keys[static_cast<std::size_t>(i) % keys.size()];
      sum += s.Load<std::int32_t>(key, 0, kPlayer);
      s.Save(key, static_cast<std::int32_t>(i), kPlayer);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_InMemoryMillionReadsAndWrites)->Unit(benchmark::kMillisecond);

void BM_Reference_HashMapMillionReadsAndWrites(benchmark::State& state) {
  auto keys = Keys(2000);
  std::unordered_map<std::string, std::int32_t> map;
  for (auto& k : keys) map[k] = 1;
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (int i = 0; i < 500'000; ++i) {
      const std::string& key = keys[static_cast<std::size_t>(i) % keys.size()];
      auto it = map.find(key);
      sum += it == map.end() ? 0 : it->second;
      map[key] = i;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_Reference_HashMapMillionReadsAndWrites)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
