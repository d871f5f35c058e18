#!/usr/bin/env bash
# A signature that fails must fail the build, never leave an unsigned file behind a success:
# tools/sign-windows with a wrong password fails and leaves the file as it was, and a signature
# that fails while makensis builds the installer (a timestamp server that stops answering
# half-way, say) fails the packing. The signing tool for the second signs the staged program
# and libraries and fails for anything else, which is what makensis hands it: the installer and
# its uninstaller.
#
#   windows_signing_failure_test.sh BUILD_DIR SIGN_TOOL
set -euo pipefail
build=$(realpath "$1")
sign_tool=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Tarvolen test signer" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/signer.pem" 2>/dev/null
openssl pkcs12 -export -in "$work/signer.pem" -inkey "$work/key.pem" -out "$work/signer.p12" -passout pass:test

program=$build/ui/Tarvolen.exe
cp "$program" "$work/Tarvolen.exe"
if TARVOLEN_SIGN_PKCS12=$work/signer.p12 TARVOLEN_SIGN_PASSWORD=wrong \
  "$sign_tool" "$work/Tarvolen.exe" 2>"$work/sign.log"; then
  echo "FAIL: tools/sign-windows succeeded with a wrong password"
  exit 1
fi
cmp -s "$program" "$work/Tarvolen.exe" || { echo "FAIL: a failed signature changed the file"; exit 1; }
echo "a wrong password fails tools/sign-windows and leaves the file as it was"

mkdir "$work/bin"
real=$(command -v osslsigncode)
cat >"$work/bin/osslsigncode" <<SHIM
#!/usr/bin/env bash
case "\$*" in
  *"/Tarvolen.exe -out"* | *".dll -out"*) exec "$real" "\$@" ;;
  *) echo "timestamp server gone" >&2; exit 1 ;;
esac
SHIM
chmod +x "$work/bin/osslsigncode"

if (cd "$build" && PATH=$work/bin:$PATH TARVOLEN_SIGN_PKCS12=$work/signer.p12 TARVOLEN_SIGN_PASSWORD=test \
  cpack -G NSIS -B "$work/packages" >"$work/cpack.log" 2>&1); then
  cat "$work/cpack.log"
  echo "FAIL: the installer was packed though its signature failed"
  exit 1
fi
# makensis's own output, where the signing tool's words land, is a log of its own.
makensis_log=$(find "$work/packages" -name NSISOutput.log | sed -n 1p)
grep -q 'timestamp server gone' "$work/cpack.log" ${makensis_log:+"$makensis_log"} ||
  { cat "$work/cpack.log" ${makensis_log:+"$makensis_log"}; echo "FAIL: cpack failed, but not at the signature"; exit 1; }
! ls "$work/packages"/*.exe >/dev/null 2>&1 || { echo "FAIL: an installer was left: $(ls "$work/packages"/*.exe)"; exit 1; }
echo "a signature failing inside makensis fails the packing and leaves no installer"
