#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need; only the
# missing ones, with one `apt-get update` when something must be installed.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ lld ccache pkg-config
  qt6-base-dev libgl-dev qt6-svg-dev libfontconfig-dev
  qt6-webengine-dev
  libpugixml-dev libicu-dev libcurl4-openssl-dev nettle-dev libgnutls28-dev zlib1g-dev
  libjsoncpp-dev libsqlite3-dev libxlsxwriter-dev libunwind-dev libx11-dev libasound2-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-noto-cjk fonts-liberation
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The compiler cache must hold both builds of the tree (the terminal's and the
# tests'), so that a fresh clone on a warm machine compiles nothing again. A
# larger limit (or none, 0) that the user set is kept.
if command -v ccache >/dev/null; then
  limit=$(ccache -k max_size 2>/dev/null || echo 0)
  if [ "$(echo "$limit" | awk '{ n = $1 + 0; u = substr($1, length($1));
        if (u == "T") n *= 1024; else if (u == "M") n /= 1024; else if (u == "k" || u == "K") n /= 1048576;
        print (n > 0 && n < 20) ? "small" : "ok" }')" = small ]; then
    ccache -M 20G >/dev/null
  fi
fi
