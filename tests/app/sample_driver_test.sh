#!/usr/bin/env bash
# Runs the sample driver in an empty folder, with and without arguments, and
# checks that it prints nothing, creates nothing and ends with status 0.
set -u
driver=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
for args in "" "one two" "--help"; do
  # shellcheck disable=SC2086
  out=$("$driver" $args </dev/null 2>&1)
  status=$?
  if [ "$status" -ne 0 ] || [ -n "$out" ] || [ -n "$(ls -A)" ]; then
    echo "sample driver with args '$args': status $status, output '$out', files: $(ls -A)"
    exit 1
  fi
done
