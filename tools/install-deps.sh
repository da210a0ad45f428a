#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail
packages=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev unifont tmux
          clang libclang-rt-14-dev procps libhamlib-dev libhamlib-utils libcups2-dev cups cups-client libasound2-dev
          mosquitto mosquitto-clients libmosquitto-dev lintian dpkg-dev man-db file cwdaemon libxml2-utils nodejs)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Debian's npm is a package of its own; some nodejs packages carry it.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
# The tests read the ADI export with a reader from the npm registry, at the version its lock file names.
reader="$(dirname "$0")/adifreader"
if [ ! -d "$reader/node_modules/adif-parser-ts" ]; then
  echo "installing: adif-parser-ts (npm)"
  npm ci --prefix "$reader" --no-audit --no-fund --silent
fi
