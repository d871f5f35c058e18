#!/usr/bin/env bash
# Packs the Windows build for the tests that use its packages, signed as a release would be,
# with a throw-away certificate made here (never a kept key): OUT_DIR gets
# Tarvolen-1.1-win64.zip, Tarvolen-1.1-win64-setup.exe and signer.pem, the certificate to
# verify them with.
#
#   windows_packages.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$(realpath "$1")
out=$2
rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")
key=$(mktemp -d)
trap 'rm -rf "$key"' EXIT

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Tarvolen test signer" \
  -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,digitalSignature,keyCertSign" \
  -addext "extendedKeyUsage=codeSigning" \
  -keyout "$key/key.pem" -out "$out/signer.pem" 2>/dev/null
password=$(openssl rand -hex 16)
openssl pkcs12 -export -in "$out/signer.pem" -inkey "$key/key.pem" -out "$key/signer.p12" \
  -passout "pass:$password"

(cd "$build" && TARVOLEN_SIGN_PKCS12=$key/signer.p12 TARVOLEN_SIGN_PASSWORD=$password \
  cpack -B "$key/packages" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }
mv "$key/packages/Tarvolen-1.1-win64.zip" "$key/packages/Tarvolen-1.1-win64-setup.exe" "$out/"
echo "packed and signed: $(cd "$out" && ls ./*.zip ./*.exe | tr '\n' ' ')"
