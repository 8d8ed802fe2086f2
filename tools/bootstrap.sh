#!/bin/sh
# Installs what the build and the tests need, and nothing that is already there.
# Debian packages come from apt-get (run as root); npm packages from the lockfile. Node and npm are
# the system's when they satisfy the lockfile's packages and tools/node.lock does not refuse them,
# else those pinned there.
set -eu

cd "$(dirname "$0")/.."

# The pinned Node's folder; the Makefile puts its bin first on the PATH too.
NODE_HOME=$PWD/.node
PATH=$NODE_HOME/bin:$PATH

PACKAGES="
  cmake g++ make pkg-config
  libsqlite3-dev libbrotli-dev nlohmann-json3-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev
  webkit2gtk-driver xvfb xauth dbus-x11 xdotool poppler-utils
  clang-format
"

fail() {
  echo "bootstrap: $*" >&2
  exit 1
}

node_fits() {
  command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 && command -v npx >/dev/null 2>&1 &&
    node tools/check-node.cjs "$(command -v npm)"
}

# Downloads package $1 at the version tools/node.lock pins to file $2 and checks its integrity.
fetch() {
  version=$(awk -v name="$1" '$1 == name { print $2 }' tools/node.lock)
  integrity=$(awk -v name="$1" '$1 == name { print $3 }' tools/node.lock)
  [ -n "$version" ] || fail "tools/node.lock pins no $1"
  curl -fsSL --retry 3 -o "$2" "https://registry.npmjs.org/$1/-/$1-$version.tgz"
  expected=$(printf '%s' "${integrity#sha512-}" | base64 -d | od -An -vtx1 | tr -d ' \n')
  [ "$(sha512sum "$2" | cut -d ' ' -f 1)" = "$expected" ] || fail "$1 $version does not match its integrity in tools/node.lock"
}

# The layout of an official Node release: bin/node, npm in lib/node_modules, npm and npx linked in bin.
install_pinned_node() {
  rm -rf "$NODE_HOME"
  download=$(mktemp -d)
  trap 'rm -rf "$download"' EXIT
  fetch "node-linux-$(uname -m | sed 's/^x86_64$/x64/; s/^aarch64$/arm64/')" "$download/node.tgz"
  fetch npm "$download/npm.tgz"
  mkdir -p "$NODE_HOME/bin" "$NODE_HOME/lib/node_modules/npm"
  tar -xzf "$download/node.tgz" --no-same-owner -C "$NODE_HOME" --strip-components=1 package/bin/node
  tar -xzf "$download/npm.tgz" --no-same-owner -C "$NODE_HOME/lib/node_modules/npm" --strip-components=1
  # npm would look for its settings under .node/etc; the system's (registry, certificates) are in /etc/npmrc.
  echo 'globalconfig=/etc/npmrc' > "$NODE_HOME/lib/node_modules/npm/npmrc"
  ln -s ../lib/node_modules/npm/bin/npm-cli.js "$NODE_HOME/bin/npm"
  ln -s ../lib/node_modules/npm/bin/npx-cli.js "$NODE_HOME/bin/npx"
  cp tools/node.lock "$NODE_HOME/.bootstrap-lock"
}

# A pinned Node from another lock, or one whose install was cut short, goes.
if [ -d "$NODE_HOME" ] && ! cmp -s tools/node.lock "$NODE_HOME/.bootstrap-lock"; then
  rm -rf "$NODE_HOME"
fi

pin_node=""
if ! node_fits; then
  pin_node=yes
  PACKAGES="$PACKAGES curl ca-certificates"
fi

# One query for all packages: asking dpkg once per package takes seconds.
installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' $PACKAGES 2>/dev/null | awk '$1 == "ii" { print $2 }' || true)
missing=""
for package in $PACKAGES; do
  if ! printf '%s\n' "$installed" | grep -qx "$package"; then
    missing="$missing $package"
  fi
done

if [ -n "$missing" ]; then
  echo "bootstrap: installing$missing"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  # shellcheck disable=SC2086
  $SUDO apt-get install -y --no-install-recommends $missing
fi

if [ -n "$pin_node" ]; then
  echo "bootstrap: installing Node and npm from tools/node.lock into $NODE_HOME"
  install_pinned_node
  node_fits || fail "the Node pinned in tools/node.lock does not satisfy package-lock.json"
fi

# npm ci only when the installed tree does not match the lockfile.
if [ ! -f node_modules/.package-lock.json ] || ! cmp -s package-lock.json node_modules/.bootstrap-lock; then
  if [ -f package-lock.json ]; then
    npm ci --no-audit --no-fund
    cp package-lock.json node_modules/.bootstrap-lock
  fi
fi
