#!/usr/bin/env bash
# Builds a libFuzzer target in its own build folder and runs it.
#
#   tests/fuzz/run_fuzzer.sh [parse|shell] SECONDS [extra libFuzzer options]
#
# parse (the default) fuzzes the statement language, shell the shell's whole
# line path. The seed corpus (tests/fuzz/corpus) is read, never written: new
# inputs go to build-fuzz/corpus-TARGET, crashes to build-fuzz/artifacts. A crash that is worth
# keeping belongs in tests/fuzz/reproducers, from where every test run replays it.
set -euo pipefail

target=parse
if [[ $# -ge 1 && $1 =~ ^(parse|shell)$ ]]; then
  target=$1
  shift
fi
if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 [parse|shell] SECONDS [libFuzzer options]" >&2
  exit 2
fi
seconds=$1
shift

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${RELSH_FUZZ_BUILD:-$root/build-fuzz}

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRELSH_FUZZ=ON -DRELSH_BENCH=OFF >/dev/null
cmake --build "$build" --target "relsh_fuzz_$target" -j3 >/dev/null

mkdir -p "$build/corpus-$target" "$build/artifacts"
exec "$build/tests/relsh_fuzz_$target" "$build/corpus-$target" "$root/tests/fuzz/corpus" \
  -dict="$root/tests/fuzz/relsh.dict" -max_total_time="$seconds" -max_len=4096 \
  -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$build/artifacts/" "$@"
