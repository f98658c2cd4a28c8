#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Idempotent: packages already present are skipped, apt-get update runs at most once.
set -euo pipefail

PACKAGES=(
  g++ cmake make pkg-config
  zlib1g-dev libminizip-dev libexpat1-dev libpcre2-dev libicu-dev
  nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  zip unzip
  clang libclang-rt-14-dev
  libreoffice-writer-nogui
  tcl-dev tk-dev
  xvfb xauth fonts-noto-cjk imagemagick x11-utils
  fonts-arphic-ukai fonts-lxgw-wenkai
  libcurl4-openssl-dev libssl-dev libcpp-httplib-dev openssl curl ca-certificates
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
# Installing takes minutes on a fresh machine: say what is going on before each step.
echo "==> installing ${#missing[@]} Debian packages: ${missing[*]}"
echo "==> apt-get update"
$SUDO apt-get update -qq
echo "==> apt-get install (this can take several minutes)"
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "==> Debian packages installed"
