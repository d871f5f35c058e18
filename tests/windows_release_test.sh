#!/usr/bin/env bash
# Reads the Windows packages as Windows does before anything runs: the Authenticode signatures
# of the program, its libraries and the installer (made with the test certificate), the program's manifest
# (asInvoker, Windows 10 and 11, per-monitor DPI awareness, its name and version), the
# installer's DPI awareness, and the program icon's sizes.
#
#   windows_release_test.sh PACKAGES_DIR
set -euo pipefail
packages=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

verified() {
  osslsigncode verify -CAfile "$packages/signer.pem" -in "$1" >"$work/verify.log" 2>&1 ||
    { cat "$work/verify.log"; return 1; }
  grep -q 'Signature verification: ok' "$work/verify.log" &&
    grep -q 'Subject: /CN=Tarvolen test signer' "$work/verify.log"
}

unzip -q "$packages/Tarvolen-1.1-win64.zip" -d "$work"
program=$work/Tarvolen-1.1-win64/Tarvolen.exe
setup=$packages/Tarvolen-1.1-win64-setup.exe

echo "== signatures"
verified "$program" || fail "the zip's Tarvolen.exe is not signed by the test certificate"
verified "$setup" || fail "the installer is not signed by the test certificate"
for library in Qt6Core.dll Qt6Widgets.dll platforms/qwindows.dll; do
  verified "$work/Tarvolen-1.1-win64/$library" || fail "the zip's $library is not signed by the test certificate"
done
# A program changed after signing must fail, or the checks above prove nothing.
cp "$program" "$work/changed.exe"
printf 'X' | dd of="$work/changed.exe" bs=1 seek=4096 conv=notrunc status=none
! verified "$work/changed.exe" >/dev/null || fail "a changed program still verifies"

echo "== the program's manifest"
manifest=$(wrestool -x --raw -t 24 -n 1 "$program")
[ -n "$manifest" ] || fail "Tarvolen.exe has no manifest"
for expected in 'name="org.tarvolen.Tarvolen" version="1.1.0.0"' 'processorArchitecture="amd64"' 'level="asInvoker"' \
  '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' '>true/pm</dpiAware>' \
  '>PerMonitorV2</dpiAwareness>'; do
  grep -qF "$expected" <<<"$manifest" || fail "the manifest lacks $expected"
done
xmllint --noout - <<<"$manifest" || fail "the manifest is not well-formed XML"

echo "== the program's hardening"
# Address space layout randomisation (64-bit), and no code run from data pages.
characteristics=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n '/^DllCharacteristics/,/^SizeOf/p')
for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; do
  grep -qw "$flag" <<<"$characteristics" || fail "Tarvolen.exe is not $flag: $characteristics"
done

echo "== the installer's manifest"
wrestool -x --raw -t 24 "$setup" | grep '<dpiAware[^>]*>true</dpiAware>' >/dev/null ||
  fail "the installer is not DPI-aware"

echo "== the program icon"
wrestool -x -t 14 "$program" >"$work/icon.ico"
sizes=$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | tr '\n' ' ')
[ "$sizes" = "16 24 32 48 64 256 " ] || fail "icon sizes: $sizes"

echo "Windows packages: both signed and verified, the manifests and the icon as Windows reads them"
