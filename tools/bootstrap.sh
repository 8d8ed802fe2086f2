#!/bin/sh
# Installs what the build and the tests need, and nothing that is already there.
# Debian packages come from apt-get (run as root); npm packages from the lockfile.
set -eu

cd "$(dirname "$0")/.."

PACKAGES="
  cmake g++ make pkg-config
  libsqlite3-dev libbrotli-dev nlohmann-json3-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev
  webkit2gtk-driver xvfb xauth dbus-x11 poppler-utils
  nodejs npm
"

# One query for all packages: asking dpkg once per package takes seconds.
installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' $PACKAGES 2>/dev/null | awk '$1 == "ii" { print $2 }' || true)
missing=""
for package in $PACKAGES; do
  if ! printf '%s\n' "$installed" | grep -qx "$package"; then
    missing="$missing $package"
  fi
done

# Node and npm may come from outside Debian's packages; a working node on the PATH is enough.
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
  missing=$(printf '%s\n' $missing | grep -vx -e nodejs -e npm | tr '\n' ' ' || true)
fi

if [ -n "$(printf '%s' "$missing" | tr -d ' ')" ]; then
  echo "bootstrap: installing$missing"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  # shellcheck disable=SC2086
  $SUDO apt-get install -y --no-install-recommends $missing
fi

# npm ci only when the installed tree does not match the lockfile.
if [ ! -f node_modules/.package-lock.json ] || ! cmp -s package-lock.json node_modules/.bootstrap-lock; then
  if [ -f package-lock.json ]; then
    npm ci --no-audit --no-fund
    cp package-lock.json node_modules/.bootstrap-lock
  fi
fi
