#!/bin/sh
# Checks of the installed tree and of the Debian package, one per call:
#   install_checks.sh STEP BUILD_DIR WORK_DIR
# STEP is one of: install, tree, desktop, metainfo, man, deb. A check whose tool is not
# installed says so and exits 77, which the test command reports as skipped.
set -eu
step=$1
build=$2
work=$3
root="$work/root/usr"
id=jp.tarnix.Manager

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
skip_without() {
  if ! command -v "$1" >/dev/null 2>&1; then
    echo "skipped: $1 is not installed (Debian package $2)"
    exit 77
  fi
}
# Width and height of a PNG file, from its header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'
}

case "$step" in
install)
  rm -rf "$work"
  mkdir -p "$work"
  DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log"
  ;;
tree)
  for file in bin/tarnix-manager bin/tarnix-sample-card bin/tarnix-card \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$id.svg \
    share/man/man1/tarnix-manager.1.gz share/man/man1/tarnix-sample-card.1.gz share/man/man1/tarnix-card.1.gz; do
    [ -f "$root/$file" ] || fail "$file is not installed"
  done
  for size in 16 24 32 48 64 128 256; do
    png="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$png" ] || fail "no ${size}x${size} icon"
    [ "$(od -An -c -j1 -N3 "$png" | tr -d ' ')" = "PNG" ] || fail "$png is no PNG file"
    [ "$(png_size "$png")" = "${size}x${size}" ] || fail "$png is $(png_size "$png"), not ${size}x${size}"
  done
  # Nothing but the programs and their data: no test, library or header.
  extra=$(cd "$work/root" && find . -type f | grep -v -e '^\./usr/bin/tarnix-' -e '^\./usr/share/' || true)
  [ -z "$extra" ] || fail "unexpected files installed: $extra"
  grep -qx 'Exec=tarnix-manager' "$root/share/applications/$id.desktop" || fail "the entry runs another program"
  grep -qx "Icon=$id" "$root/share/applications/$id.desktop" || fail "the entry names another icon"
  for program in tarnix-manager tarnix-sample-card tarnix-card; do
    "$root/bin/$program" --version | grep -qx "$program [0-9.]*" || fail "installed $program does not run"
  done
  ;;
desktop)
  skip_without desktop-file-validate desktop-file-utils
  desktop-file-validate "$root/share/applications/$id.desktop"
  grep -q '^Name\[ja\]=' "$root/share/applications/$id.desktop" || fail "no Japanese name"
  grep -q '^Comment\[ja\]=' "$root/share/applications/$id.desktop" || fail "no Japanese comment"
  ;;
metainfo)
  skip_without appstreamcli appstream
  appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml"
  # The whole tree: the metainfo, its desktop entry and icon found together.
  appstreamcli validate-tree --no-net "$work/root"
  ;;
man)
  skip_without man man-db
  for page in tarnix-manager tarnix-sample-card tarnix-card; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page.1: $warnings"
    LC_ALL=C.UTF-8 man -l "$root/share/man/man1/$page.1.gz" 2>/dev/null | grep -q -- '--version' ||
      fail "$page.1 does not document --version"
  done
  ;;
deb)
  skip_without dpkg-shlibdeps dpkg-dev
  skip_without dpkg-deb dpkg
  rm -rf "$work/deb"
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
  deb=$(ls "$work"/deb/*.deb)
  [ "$(dpkg-deb -f "$deb" Package)" = tarnix-manager ] || fail "package name"
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  for needed in libqt6widgets6 libqt6gui6 libqt6core6 libqt6dbus6 libblkid1 libudev1 libc6 libstdc++6 \
    libzip4 qt6-qpa-plugins 'fonts-ipafont-gothic | fonts-noto-cjk'; do
    echo "$depends" | grep -q -- "$needed" || fail "the package does not depend on $needed"
  done
  contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
  for file in ./usr/bin/tarnix-manager ./usr/share/applications/$id.desktop \
    ./usr/share/metainfo/$id.metainfo.xml ./usr/share/icons/hicolor/256x256/apps/$id.png \
    ./usr/share/man/man1/tarnix-manager.1.gz; do
    echo "$contents" | grep -qx -- "$file" || fail "$file is not in the package"
  done
  outside=$(echo "$contents" | grep -v -e '^\./usr/' -e '^\./$' || true)
  [ -z "$outside" ] || fail "files outside /usr: $outside"
  # Every dependency can be met from this machine's package lists.
  if command -v apt-get >/dev/null 2>&1; then
    apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
      { cat "$work/apt.log"; fail "apt cannot install the package"; }
  fi
  ;;
*)
  fail "unknown step $step"
  ;;
esac
