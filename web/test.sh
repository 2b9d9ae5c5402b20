#!/usr/bin/env bash
# Builds the playground's WebAssembly module, serves web/ on 127.0.0.1 and
# drives a headless Chromium through the page (web/test/playground.test.mjs).
# Installs what a fresh Debian machine lacks: emscripten, chromium, and the
# npm package playwright-core (which downloads no browser of its own).
# Writes screenshots to web/out/ for a person to look at: the page
# (playground.png), a drawn plan (plan-tree.png), the palette (palette.png)
# and an exercise (exercise.png). Run from anywhere.
set -euo pipefail

web=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$web")
jobs=${RELSH_CI_JOBS:-4}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # em++ needs acorn from Debian's node modules

step() { printf '\n==> %s\n' "$*"; }

install_missing() {
  local packages=()
  command -v em++ >/dev/null 2>&1 || packages+=(emscripten)
  command -v chromium >/dev/null 2>&1 || packages+=(chromium)
  command -v node >/dev/null 2>&1 || packages+=(nodejs)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
  [ "${#packages[@]}" -eq 0 ] && return
  step "installing ${packages[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${packages[@]}"
}

build_module() {
  step "building the WebAssembly module"
  emcmake cmake -S "$root" -B "$root/build-wasm" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DRELSH_BENCH=OFF -DRELSH_LINE_EDITOR=none -DRELSH_WERROR=ON >/dev/null
  cmake --build "$root/build-wasm" -j"$jobs" --target relsh-web
  cp "$root/build-wasm/web/relsh.js" "$web/relsh.js"
  # The tour, as a script the page loads: a page opened from disk may fetch nothing.
  python3 -c 'import json,sys; print("window.RELSH_TOUR = " + json.dumps(open(sys.argv[1]).read()) + ";")' \
    "$root/examples/tour.txt" > "$web/tour.js"
}

build_native() {
  if [ -n "${RELSH:-}" ]; then return; fi
  step "building the native relsh for the comparison"
  cmake -S "$root" -B "$root/build-web-native" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DRELSH_BENCH=OFF >/dev/null
  cmake --build "$root/build-web-native" -j"$jobs" --target relsh
  RELSH="$root/build-web-native/shell/relsh"
}

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

install_missing
build_module
build_native
step "installing playwright-core"
(cd "$web" && npm ci --no-audit --no-fund --silent)

port=$(free_port)
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$web" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import socket,sys; socket.create_connection(('127.0.0.1',$port),0.2)" 2>/dev/null && break
  sleep 0.1
done

step "testing the page in headless Chromium"
mkdir -p "$web/out"
PLAYGROUND_URL="http://127.0.0.1:$port/index.html" CHROMIUM=$(command -v chromium) RELSH="$RELSH" \
  TOUR="$root/examples/tour.txt" SCREENSHOT="$web/out/playground.png" \
  node "$web/test/playground.test.mjs"
