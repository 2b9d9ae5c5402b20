#!/usr/bin/env bash
# Makes the .deb of the build with `cpack -G DEB` (into a scratch folder, not
# the build folder) and checks its contents and its declared dependencies.
#
#   deb_test.sh BUILD_DIR VERSION LINE_EDITOR
#
# LINE_EDITOR is what relsh was built with (readline, libedit or none); the
# package must depend on that library. Without dpkg-deb and dpkg-shlibdeps
# (package dpkg-dev) the test is skipped (status 77), unless
# RELSH_REQUIRE_TOOLS=1, as in .ci/run.
set -euo pipefail
build=$1 version=$2 editor=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "deb test: $*" >&2; exit 1; }

for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    [ "${RELSH_REQUIRE_TOOLS:-0}" = 1 ] && fail "$tool is missing"
    echo "deb test skipped: $tool is missing (Debian package dpkg-dev)"
    exit 77
  fi
done

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" \
  || { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
debs=("$work"/relsh_"$version"_*.deb)
[ -f "${debs[0]}" ] || fail "no relsh_${version}_*.deb in $(ls "$work")"
deb=${debs[0]}

dpkg-deb -c "$deb" | awk '{ print $NF }' >"$work/contents.txt"
for path in usr/bin/relsh usr/bin/relsh-sample usr/share/man/man1/relsh.1 \
    usr/include/relsh/language/Parser.h 'usr/lib/.*librelsh_language\.a' \
    'usr/lib/.*cmake/relsh/relshConfig\.cmake'; do
  grep -qx "\./$path" "$work/contents.txt" || fail "$path is not in the package"
done

depends=$(dpkg-deb -f "$deb" Depends)
case $editor in
  readline) [[ $depends == *libreadline* ]] || fail "Depends lacks readline: $depends" ;;
  libedit) [[ $depends == *libedit* ]] || fail "Depends lacks libedit: $depends" ;;
esac
[[ $depends == *libstdc++* ]] || fail "Depends lacks the C++ runtime: $depends"

dpkg-deb -x "$deb" "$work/root"
[ "$("$work/root/usr/bin/relsh" --version)" = "relsh $version" ] || fail "packaged relsh --version"
