#!/usr/bin/env bash
# Builds the game for phone browsers into build-web/: a folder of static files with index.html
# at its root, to be served by any static file server (see README.md).
# Installs what is missing first (Debian 12: emscripten and the header-only libraries).
# Usage: scripts/web.sh            (the site goes to build-web/, objects to build-emscripten/)
set -euo pipefail
cd "$(dirname "$0")/.."
SITE=build-web
OBJECTS=build-emscripten
JOBS=${DIMROLL_JOBS:-$(nproc)}

PACKAGES=(emscripten nodejs cmake ninja-build libglm-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core)
scripts/install-packages.sh "${PACKAGES[@]}"

# Debian's emscripten finds its JavaScript parser (acorn) among the system's node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

emcmake cmake -S . -B "$OBJECTS" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDIMROLL_WERROR=ON > /dev/null
cmake --build "$OBJECTS" -j "$JOBS" --target dimroll

rm -rf "$SITE"
mkdir -p "$SITE"
cp "$OBJECTS/dimroll.js" "$OBJECTS/dimroll.wasm" "$SITE/"
cp platform/backends/web/site/index.html platform/backends/web/site/sw.js \
   platform/backends/web/site/manifest.webmanifest "$SITE/"
node platform/backends/web/site/make-icons.mjs "$SITE"

# The loading bar's sizes, and the offline cache's file list and fingerprint.
node - "$SITE" <<'JS'
const fs = require("fs"), path = require("path"), crypto = require("crypto");
const site = process.argv[2];
const size = (f) => fs.statSync(path.join(site, f)).size;
const fill = (file, marker, value) => {
  const p = path.join(site, file);
  const text = fs.readFileSync(p, "utf8");
  const re = new RegExp("/\\*" + marker + "\\*/[\\s\\S]*?/\\*END\\*/");
  if (!re.test(text)) throw new Error(file + " has no " + marker + " marker");
  fs.writeFileSync(p, text.replace(re, value));
};
fill("index.html", "DIMROLL_SIZES", JSON.stringify({"dimroll.wasm": size("dimroll.wasm"), "dimroll.js": size("dimroll.js")}));
const files = fs.readdirSync(site).filter((f) => f !== "sw.js").sort();
const hash = crypto.createHash("sha256");
for (const f of files) hash.update(f).update(fs.readFileSync(path.join(site, f)));
fill("sw.js", "DIMROLL_VERSION", hash.digest("hex").slice(0, 16));
fill("sw.js", "DIMROLL_FILES", JSON.stringify(["./", ...files]));
JS

bytes=$(du -cb "$SITE"/* | tail -1 | cut -f1)
echo "web build: $SITE/ ($(ls "$SITE" | wc -l) files, $bytes bytes)"
