#!/usr/bin/env bash
# `python3 -m pip install ./python` with no network and no build isolation,
# as the README gives it, on a copy of the source tree (pip builds in the
# folder it is given): the package installs into a scratch folder and runs
# from there.
#
#   pip_install_test.sh SOURCE_DIR PYTHON
set -euo pipefail
source=$1 python=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/src"
tar -C "$source" --exclude='./build*' --exclude=./.git --exclude='./python/build' --exclude='*.egg-info' -cf - . |
  tar -C "$work/src" -xf -
CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4} "$python" -m pip install --no-build-isolation --no-deps \
  --no-index --disable-pip-version-check --root-user-action=ignore --target "$work/site" "$work/src/python" \
  >"$work/pip.log" 2>&1 || { cat "$work/pip.log"; exit 1; }
cd "$work"
PYTHONPATH="$work/site" PYTHONDONTWRITEBYTECODE=1 "$python" -c '
import relsh, sys
assert relsh.__file__.startswith(sys.argv[1]), relsh.__file__
assert relsh.Database(sample=True)["Food"].to_pandas().shape == (3, 3)
' "$work/site"
echo "pip installed and imported from $work/site"
