#!/usr/bin/env bash
# Makes sure the Debian packages the game needs are installed: installs them when run as
# root, otherwise prints the one install line and fails. Usage: deps.sh play|test|package|package-check
set -euo pipefail
common=(cmake ninja-build g++ pkg-config ccache libsdl2-dev libsdl2-mixer-dev libepoxy-dev libbullet-dev
        librecast-dev nlohmann-json3-dev libsqlite3-dev libstb-dev libfontconfig-dev fonts-dejavu-core fonts-quicksand
        fonts-material-design-icons-iconfont libgl1-mesa-dri)
testing=(libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev lld python3 xvfb xauth appstream)
packaging=(dpkg-dev lintian)  # dpkg-shlibdeps and dpkg-buildflags; lintian checks the package
clean_install=(debootstrap)  # a clean Debian root to install the package into
want=("${common[@]}")
case "${1:-test}" in
  test) want+=("${testing[@]}") ;;
  package) want+=("${packaging[@]}") ;;
  package-check) want+=("${packaging[@]}" "${clean_install[@]}") ;;
esac
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Install them with:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
