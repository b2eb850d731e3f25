#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite, then again under
# AddressSanitizer and UndefinedBehaviorSanitizer, fuzzes the data readers for a
# few seconds each, then runs each benchmark briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
jobs="$(nproc)"

# Every data file keeps the one JSON layout.
/usr/bin/python3 scripts/format_data.py --check

# Every option the suite relies on is set here, since the main-job command
# configures the same folder with tests and benchmarks off.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_BUILD_TESTS=ON -DGAME_BUILD_BENCH=ON \
  -DGAME_WARNINGS_AS_ERRORS=ON
cmake --build build -j"$jobs"
ctest --test-dir build -j"$jobs" --output-on-failure --no-tests=error

cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON -DGAME_BUILD_TESTS=ON -DGAME_BUILD_BENCH=OFF \
  -DGAME_WARNINGS_AS_ERRORS=ON
cmake --build build-san -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-san -j"$jobs" --output-on-failure --no-tests=error

# A few seconds of fuzzing for each reader of outside data (clang's libFuzzer),
# seeded with the bundled scenes and scripts; new inputs go to build-fuzz/corpus.
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_BUILD_FUZZ=ON \
  -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF
cmake --build build-fuzz -j"$jobs" --target fuzz_scene_loader fuzz_input_script fuzz_prefs_open
declare -A seeds=([fuzz_scene_loader]=data/scenes [fuzz_input_script]=data/scripts [fuzz_prefs_open]=)
for f in "${!seeds[@]}"; do
  echo "== $f"
  mkdir -p "build-fuzz/corpus/$f"
  build-fuzz/"$f" -max_total_time=5 -max_len=262144 -print_final_stats=1 "build-fuzz/corpus/$f" ${seeds[$f]}
done

ran=0
for b in build/bench_*; do
  [ -x "$b" ] || continue
  echo "== $b"
  "$b" --benchmark_min_time=0.05
  ran=$((ran + 1))
done
if [ "$ran" -eq 0 ]; then
  echo "No benchmarks were built." >&2
  exit 1
fi
