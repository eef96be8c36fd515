#!/usr/bin/env bash
# Unpacks Debian's proftpd (the program and its TLS module) into the folder given, for the upload
# tests. It is not installed: it conflicts with vsftpd, which is. Does nothing when it is there.
set -euo pipefail
target=$1
[ -x "$target/usr/sbin/proftpd" ] && [ -f "$target/usr/lib/proftpd/mod_tls.so" ] && exit 0
download=$(mktemp -d)
trap 'rm -rf "$download"' EXIT
chmod 755 "$download" # apt's download user writes there
packages=(proftpd-core proftpd-mod-crypto)
if ! (cd "$download" && apt-get download -qq "${packages[@]}" 2>/dev/null); then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    (cd "$download" && apt-get download -qq "${packages[@]}")
fi
mkdir -p "$target"
for package in "$download"/*.deb; do
    dpkg-deb -x "$package" "$target"
done
