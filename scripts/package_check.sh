#!/usr/bin/env bash
# Proves the Debian package installs and plays on a fresh machine: builds it (lintian must find
# no error or warning), makes a clean
# Debian 12 root with debootstrap, installs the package there with `apt install ./dadsday_*.deb`
# (which pulls its dependencies from the mirror), and plays the shipped scenarios headless from
# the installed files only. Needs root and the Debian mirror. Usage: scripts/package_check.sh [ROOT]
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "package_check.sh needs root (debootstrap and chroot)"; exit 1; }
scripts/deps.sh package-check
scripts/package.sh
deb=$(ls build/package/dadsday_*.deb | head -n 1)
root=${1:-build/clean-root}
base=build/clean-root.base  # the fresh Debian root, made once; every check starts from a copy
mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
mirror=${mirror:-http://deb.debian.org/debian}

if [ ! -x "$base/usr/bin/apt" ]; then
  rm -rf "$base"
  debootstrap --variant=minbase bookworm "$base" "$mirror" >/dev/null
fi
rm -rf "$root"
cp -a "$base" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
mkdir -p "$root/tmp/pkg"
cp "$deb" "$root/tmp/pkg/"
name=$(basename "$deb")
mount -t proc proc "$root/proc"
trap 'umount "$root/proc" 2>/dev/null || true' EXIT
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root DEBIAN_FRONTEND=noninteractive \
  sh -ec "apt-get update -qq && apt-get install -y -qq ./tmp/pkg/$name >/dev/null"
echo "== installed: $(chroot "$root" dpkg-query -W -f='${Package} ${Version}' dadsday)"
for f in /usr/games/dadsday /usr/share/applications/org.dadsday.DadsDay.desktop \
         /usr/share/metainfo/org.dadsday.DadsDay.metainfo.xml /usr/share/icons/hicolor/256x256/apps/dadsday.png \
         /usr/share/games/dadsday/build.json /usr/share/man/man6/dadsday.6.gz /usr/share/doc/dadsday/copyright \
         /usr/share/doc/dadsday/changelog.gz; do
  [ -e "$root$f" ] || { echo "missing $f"; exit 1; }
done
# The installed binary knows nothing of this checkout.
if grep -qF "$PWD" "$root/usr/games/dadsday"; then
  echo "the installed binary names the checkout $PWD"
  exit 1
fi
# The manual page reads (man's own parser, warnings shown).
MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/dadsday.6.gz" >/dev/null
echo "== $(chroot "$root" /usr/bin/env -i PATH=/usr/games:/usr/bin:/bin HOME=/root dadsday --version)"
status=0
for s in football_level_goal football_shot_speed; do
  echo "-- $s"
  chroot "$root" /usr/bin/env -i PATH=/usr/games:/usr/bin:/bin HOME=/root \
    dadsday --headless --script /usr/share/games/dadsday/scenarios/$s.dds || status=1
done
echo "-- flow_boot"
chroot "$root" /usr/bin/env -i PATH=/usr/games:/usr/bin:/bin HOME=/root \
  dadsday --headless --ads off --script /usr/share/games/dadsday/scenarios/flow_boot.dds || status=1
[ $status -eq 0 ] && echo "the package installs and plays in a clean root"
exit $status
