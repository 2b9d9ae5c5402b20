#!/usr/bin/env bash
# Installs the build into a fresh prefix, checks what lands where, and builds
# and runs tests/packaging/consumer against it, as another project would.
#
#   install_test.sh BUILD_DIR VERSION CXX CXX_FLAGS LINKER_FLAGS
#
# CXX and the flags are those of the build, so that a consumer of sanitized
# libraries links the sanitizers' runtime.
set -euo pipefail
build=$1 version=$2 cxx=$3 cxx_flags=$4 linker_flags=$5
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/relsh bin/relsh-sample share/man/man1/relsh.1 \
    include/relsh/storage/Relation.h include/relsh/engine/DBEngine.h \
    include/relsh/language/Parser.h; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
for file in librelsh_storage.a librelsh_engine.a librelsh_language.a relshConfig.cmake \
    relshConfigVersion.cmake relshTargets.cmake; do
  [ -n "$(find "$prefix" -name "$file")" ] || fail "$file is not installed"
done
[ "$("$prefix/bin/relsh" --version)" = "relsh $version" ] || fail "installed relsh --version"

cmake -S "$here/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" \
  -DRELSH_EXPECTED_VERSION="$version" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_CXX_FLAGS="$cxx_flags" -DCMAKE_EXE_LINKER_FLAGS="$linker_flags" >"$work/configure.log" \
  || { cat "$work/configure.log"; fail "the consumer does not configure"; }
cmake --build "$work/consumer" -j2 >"$work/build.log" \
  || { cat "$work/build.log"; fail "the consumer does not build"; }
(cd "$work" && ./consumer/consumer >output.txt) || fail "the consumer ended with status $?"
diff -u "$here/consumer/expected_output.txt" "$work/output.txt" || fail "the consumer's output differs"
