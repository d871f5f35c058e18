#!/usr/bin/env bash
# Packs the Windows build for the tests that use its packages, signed as a release would be,
# with a throw-away certificate made here (never a kept key): OUT_DIR gets
# Tarvolen-1.1-win64.zip, Tarvolen-1.1-win64-setup.exe and signer.pem, the certificate to
# verify them with, and account-from-environment-setup.exe, the installer built for the tests
# that run it as a standard user. On the way it checks the installer's licence page: its words
# and its text.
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
# The licence page's foot names its button as NSIS's Chinese and English labels read, and the
# licence it shows names Qt and its LGPL beside Tarvolen's own.
nsi=$key/packages/_CPack_Packages/win64/NSIS/project.nsi
languages=$(dirname "$(realpath "$(command -v makensis)")")/../share/nsis/Contrib/Language\ files
for language in SimpChinese:LANG_SIMPCHINESE English:LANG_ENGLISH; do
  button=$(sed -n '/^# \^AgreeButton$/{n;p};/^# \^AgreeBtn$/{n;p}' "$languages/${language%%:*}.nlf" |
    tr -d '\r&' | sed 's/ *$//')
  foot=$(sed -n "s/^ *LangString LICENSE_BOTTOM \${${language#*:}} //p" "$nsi")
  [ -n "$button" ] && [[ $foot == *"$button"* ]] ||
    { echo "the licence page's foot ($foot) does not name its button ($button)"; exit 1; }
done
grep -qF '!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(LICENSE_BOTTOM)"' "$nsi" ||
  { echo "the licence page does not show LICENSE_BOTTOM at its foot"; exit 1; }
licence=$(sed -n 's/^ *!insertmacro MUI_PAGE_LICENSE "\(.*\)"$/\1/p' "$nsi")
for name in "MIT License" "Qt" "GNU Lesser General Public License"; do
  grep -qF "$name" "$licence" || { echo "the installer's licence page does not name $name"; exit 1; }
done
mv "$key/packages/Tarvolen-1.1-win64.zip" "$key/packages/Tarvolen-1.1-win64-setup.exe" "$out/"
# The tests' own installer: the same script built with ACCOUNT_TYPE_FROM_ENVIRONMENT, so that it
# runs as the account TARVOLEN_ACCOUNT_TYPE names ("User": a standard user's).
sed "s|^\( *OutFile \).*|\1\"$out/account-from-environment-setup.exe\"|" "$nsi" >"${nsi%/*}/account.nsi"
(cd "${nsi%/*}" && TARVOLEN_SIGN_PKCS12=$key/signer.p12 TARVOLEN_SIGN_PASSWORD=$password \
  makensis -INPUTCHARSET UTF8 -DACCOUNT_TYPE_FROM_ENVIRONMENT account.nsi >"$out/makensis.log" 2>&1) ||
  { cat "$out/makensis.log"; exit 1; }
echo "packed and signed: $(cd "$out" && ls ./*.zip ./*.exe | tr '\n' ' ')"
