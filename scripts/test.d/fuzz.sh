#!/usr/bin/env bash
# Fuzzes the binary object-graph decoder for about a minute, starting from the
# committed corpus. Fails on any crash, leak, sanitizer report, oversized
# allocation or broken round trip; new inputs go to a scratch folder, never
# into the repository. Set FUZZ_SECONDS to run longer or shorter.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${FUZZ_SECONDS:-60}
out=build/fuzz
mkdir -p "$out"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Wall -Wextra -Werror -I. engine/nrbf/*.cpp tests/fuzz/nrbf_fuzz.cpp -o "$out/nrbf_fuzz"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
log="$out/nrbf_fuzz.log"
if "$out/nrbf_fuzz" "$scratch" tests/fuzz/corpus -max_total_time="$seconds" -max_len=8192 \
    -rss_limit_mb=2048 -malloc_limit_mb=256 -timeout=10 -artifact_prefix="$out/" \
    -print_final_stats=1 >"$log" 2>&1; then
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log")
  echo "fuzz nrbf: ${runs:-?} runs in ${seconds} s, peak ${rss:-?} MB, no failure"
else
  tail -n 30 "$log"
  echo "fuzz nrbf: FAILED (full log $log; the failing input is in $out/)"
  exit 1
fi
