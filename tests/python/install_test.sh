#!/usr/bin/env bash
# `cmake --install` of the Python component into a scratch prefix: the
# package lands in site-packages below it and imports from there alone.
#
#   install_test.sh BUILD_DIR PYTHON SITE_PACKAGES (relative to the prefix)
set -euo pipefail
build=$1 python=$2 site=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" --component python >/dev/null
[ -f "$prefix/$site/relsh/__init__.py" ] || { echo "no relsh/__init__.py under $prefix/$site" >&2; exit 1; }
cd "$prefix"
PYTHONPATH="$prefix/$site" PYTHONDONTWRITEBYTECODE=1 "$python" -c '
import relsh, sys
assert relsh.__file__.startswith(sys.argv[1]), relsh.__file__
db = relsh.Database(sample=True)
assert len(db.run("SHOW Food ;")[0]) == 3
' "$prefix/$site"
echo "installed and imported from $prefix/$site"
