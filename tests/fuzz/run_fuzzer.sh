#!/usr/bin/env bash
# Builds the libFuzzer target for parse in its own build folder and runs it.
#
#   tests/fuzz/run_fuzzer.sh SECONDS [extra libFuzzer options]
#
# RELSH_FUZZ_TARGET=shell runs the target of the shell's whole line path, with
# the same seeds and new inputs in build-fuzz/shell-corpus;
# RELSH_FUZZ_TARGET=import runs the .import target instead, with its corpus
# (tests/fuzz/import_corpus) and new inputs in build-fuzz/import-corpus.
#
# The seed corpus (tests/fuzz/corpus) is read, never written: new inputs go
# to build-fuzz/corpus, crashes to build-fuzz/artifacts. A crash that is worth
# keeping belongs in tests/fuzz/reproducers, from where every test run replays it.
set -euo pipefail

if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 SECONDS [libFuzzer options]" >&2
  exit 2
fi
seconds=$1
shift

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${RELSH_FUZZ_BUILD:-$root/build-fuzz}

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRELSH_FUZZ=ON -DRELSH_BENCH=OFF >/dev/null
target=${RELSH_FUZZ_TARGET:-parse}
case $target in
  parse) corpus=corpus; seeds=corpus; options=(-dict="$root/tests/fuzz/relsh.dict") ;;
  shell) corpus=shell-corpus; seeds=corpus; options=(-dict="$root/tests/fuzz/relsh.dict") ;;
  import) corpus=import-corpus; seeds=import_corpus; options=() ;;
  *) echo "$0: RELSH_FUZZ_TARGET is parse, shell or import" >&2; exit 2 ;;
esac
cmake --build "$build" --target "relsh_fuzz_$target" -j3 >/dev/null

mkdir -p "$build/$corpus" "$build/artifacts"
exec "$build/tests/relsh_fuzz_$target" "$build/$corpus" "$root/tests/fuzz/$seeds" \
  "${options[@]}" -max_total_time="$seconds" -max_len=4096 \
  -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$build/artifacts/" "$@"
