#!/usr/bin/env bash
# Fuzzes the decoders of outside input, starting from the committed seeds:
# the binary object-graph codec, the content files (scenes, templates, scene
# lists), the message catalogues (.mo), the save tool's JSON input and record
# listing, the save loader, the direct save reader and the session recordings'
# reader. Fails on any crash, leak, sanitizer report, oversized allocation or
# broken round trip; new inputs go to scratch folders, never into the
# repository.
#
# The targets and the libraries they test are built with clang in their own
# CMake build folder (build/fuzz), in unity batches as the presets build:
# libraries with -fsanitize=fuzzer-no-link plus AddressSanitizer and
# UndefinedBehaviorSanitizer, the targets linked with libFuzzer
# (OUTPOST_LIBFUZZER in tests/fuzz/CMakeLists.txt). Warnings are not fatal
# there (the gcc builds enforce them); they are counted below.
#
# FUZZ_SECONDS is the total fuzzing time (default 100), shared among the
# targets by the weights below; targets run side by side on the cores.
set -euo pipefail
cd "$(dirname "$0")/../.."

total=${FUZZ_SECONDS:-100}
out=build/fuzz
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))

cmake -S . -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="-g -O1 -fsanitize=fuzzer-no-link" \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$PWD/tests/fuzz/tools/warnings_not_fatal.sh" \
  -DCMAKE_UNITY_BUILD=ON -DOUTPOST_SANITIZE=ON -DOUTPOST_LIBFUZZER=ON -DOUTPOST_BENCH=OFF >"$out.configure.log" 2>&1 ||
  { tail -n 30 "$out.configure.log"; echo "fuzz: configuring $out FAILED"; exit 1; }
cmake --build "$out" -j "$jobs" --target nrbf_fuzz content_fuzz catalogue_fuzz save_json_fuzz save_fuzz records_fuzz save_direct_fuzz recording_fuzz >"$out.build.log" 2>&1 ||
  { grep -E "error|Error" "$out.build.log" | head -n 30; echo "fuzz: build FAILED (full log $out.build.log)"; exit 1; }
warnings=$(grep -c "warning:" "$out.build.log" || true)
(( warnings == 0 )) || echo "fuzz: clang raised $warnings warnings in this build (see $out.build.log)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# fuzz NAME WEIGHT MAX_LEN SEED_FOLDER...: runs build/fuzz/tests/fuzz/NAME_fuzz
# for WEIGHT percent of the total time.
fuzz() {
  local name=$1 weight=$2 max_len=$3
  shift 3
  local seconds=$(( total * weight / 100 ))
  (( seconds > 0 )) || seconds=1
  local log="$out/${name}_fuzz.log" seeds=()
  for dir in "$@"; do seeds+=("tests/fuzz/$dir"); done
  mkdir -p "$scratch/$name" "$out/$name-"
  if "$out/tests/fuzz/${name}_fuzz" "$scratch/$name" "${seeds[@]}" -max_total_time="$seconds" -max_len="$max_len" \
      -rss_limit_mb=2048 -malloc_limit_mb=256 -timeout=10 -artifact_prefix="$out/$name-/" \
      -print_final_stats=1 >"$log" 2>&1; then
    local runs rss
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log")
    echo "fuzz $name: ${runs:-?} runs in ${seconds} s, peak ${rss:-?} MB, no failure"
  else
    tail -n 30 "$log"
    echo "fuzz $name: FAILED (full log $log; the failing input is in $out/$name-/)"
    return 1
  fi
}

# The targets run side by side, as many at a time as the build used cores
# (each is one process on one core, for its own share of the time); a slot
# is freed by waiting for the oldest target still running.
running=()
start() {
  if (( ${#running[@]} >= jobs )); then
    wait "${running[0]}" || failed=1
    running=("${running[@]:1}")
  fi
  fuzz "$@" &
  running+=($!)
}

start nrbf 15 8192 corpus
start content 20 16384 corpus-content
start catalogue 5 8192 corpus-catalogue
start save_json 15 16384 corpus-save-json
start save 15 16384 corpus-save corpus
start records 5 16384 corpus corpus-save
start save_direct 15 16384 corpus-save corpus
start recording 10 16384 corpus-recording
for pid in "${running[@]}"; do
  wait "$pid" || failed=1
done
exit "$failed"
