#!/usr/bin/env bash
# Builds the release the ways users get the sources, and compares every artefact byte for byte:
# two real clones made one after the other in folders of different names and lengths, the files
# of one dated 2020 and of the other 2030, the second with another remote and made and built
# under a user's git settings that change line endings and archive modes (and umask 077), and
# the checkout itself as the rest of ./test left it, built before. Where two differ,
# diffoscope says how. First, what tools/release must refuse with exit status 2 and nothing
# built: an unknown option, uncommitted changes, a SOURCE_DATE_EPOCH that is no whole number;
# --help prints its usage and exits 0.
#
#   tests/reproducible_release_test.sh [SOURCE_FOLDER]
set -euo pipefail
source=$(realpath "${1:-$(dirname "$0")/..}")
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvolen-release.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A clone of the checkout's commit, every file of it dated DATE.
clone_dated() {
  git clone --quiet "$source" "$1"
  find "$1" -path "$1/.git" -prune -o -exec touch -h -d "$2" {} +
}
first=$work/a
second=$work/the-second-release-tree
printf '[core]\n\tautocrlf = true\n\teol = crlf\n[tar]\n\tumask = 077\n' >"$work/gitconfig"
clone_dated "$first" 2020-06-01
GIT_CONFIG_GLOBAL=$work/gitconfig clone_dated "$second" 2030-01-01
git -C "$second" remote set-url origin https://example.org/someone-else/tarvolen.git

release=$first/tools/release
"$release" --help | grep 'tools/release --help' >/dev/null || fail "tools/release --help printed no usage"
# refused NAME [ENVIRONMENT...]: tools/release in the first clone exits 2 and builds nothing.
refused() {
  local name=$1 status=0
  shift
  env "$@" "$release" ${option:+"$option"} >"$work/refused.log" 2>&1 || status=$?
  [ "$status" -eq 2 ] || { cat "$work/refused.log"; fail "tools/release with $name: exit status $status, not 2"; }
  [ ! -e "$first/build/release" ] || fail "tools/release with $name began to build"
}
option=--no-such-option refused "an unknown option"
option=--url=ftp://example.invalid/ refused "a winget address that is no http or https one"
option="" refused "a date for SOURCE_DATE_EPOCH" SOURCE_DATE_EPOCH=2026-12-25
echo "an uncommitted change" >>"$first/README.md"
option="" refused "an uncommitted change"
git -C "$first" checkout --quiet README.md
touch -d 2020-06-01 "$first/README.md"
# A release that fails (here: its cache cannot be made) leaves the release before it in dist/;
# the one that succeeds takes its place.
mkdir -p "$first/dist"
echo "an earlier release" >"$first/dist/EARLIER"
status=0
TARVOLEN_CACHE=/dev/null/cache "$release" >"$work/failed.log" 2>&1 || status=$?
[ "$status" -eq 1 ] || { tail -n 20 "$work/failed.log"; fail "a release that cannot make its cache: exit status $status, not 1"; }
[ "$(cat "$first/dist/EARLIER" 2>/dev/null)" = "an earlier release" ] ||
  fail "a failed release removed the release before it from dist/"

# One address for the installer; the source's is the tree's own.
winget_url=https://example.invalid/releases/
trees=("$first" "$second")
if [ -z "$(git -C "$source" status --porcelain --untracked-files=no)" ]; then
  trees+=("$source")
else
  echo "NOTE: the checkout has uncommitted changes, which tools/release refuses: only the clones of its commit are built"
fi
for tree in "${trees[@]}"; do
  log=$work/$(basename "$tree").log
  settings=()
  [ "$tree" != "$second" ] || settings=(env GIT_CONFIG_GLOBAL="$work/gitconfig" bash -c 'umask 077 && exec "$@"' release)
  if ! "${settings[@]}" "$tree/tools/release" --url "$winget_url" >"$log" 2>&1; then
    tail -n 40 "$log"
    fail "tools/release failed in $tree"
  fi
done

artefacts=$(cd "$first/dist" && ls)
[ -n "$artefacts" ] || fail "tools/release left nothing in dist/"
[ ! -e "$first/dist/EARLIER" ] || fail "the new release was put beside the one before it, not in its place"
for kind in '~deb12_amd64.deb' '~deb12_amd64.buildinfo' '~deb13_amd64.deb' '~deb13_amd64.buildinfo' \
  '.orig.tar.xz' '.debian.tar.xz' '.dsc' '-win64.zip' '-win64-setup.exe' '-web.zip' '.html' \
  '.spdx.json' 'SHA256SUMS'; do
  grep -q -- "$kind\$" <<<"$artefacts" || fail "no *$kind in dist/: $artefacts"
done
(cd "$first/dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match dist/"
version=$(sed -n 's/^project(Tarvolen VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
# The winget manifests name the published installer by its address and its sum.
setup_sum=$(sed -n "s/^\([0-9a-f]*\)  Tarvolen-$version-win64-setup.exe$/\1/p" "$first/dist/SHA256SUMS")
manifest=$first/dist/winget/Dovrek.Tarvolen.installer.yaml
[ -n "$setup_sum" ] && [ "$(grep -ci "InstallerSha256: \"$setup_sum\"" "$manifest")" -eq 2 ] &&
  grep -qF "InstallerUrl: \"${winget_url}Tarvolen-$version-win64-setup.exe\"" "$manifest" ||
  fail "dist/winget/ does not name the installer's address and SHA-256 $setup_sum"
[ -f "$first/dist/tarvolen-$version.tar.xz" ] || fail "no source archive tarvolen-$version.tar.xz in dist/"
cmp -s "$first/dist/tarvolen-$version.tar.xz" "$first/dist/tarvolen_$version.orig.tar.xz" ||
  fail "the Debian source package's archive is not the source archive"
# The source archive is the commit's files, no more and no fewer.
diff <(git -C "$source" ls-tree -r --name-only HEAD) \
  <(tar -tJf "$first/dist/tarvolen-$version.tar.xz" | sed -n "s|^tarvolen-$version/||p" | grep -v -e '/$' -e '^$') ||
  fail "the source archive does not hold the commit's files"
# Each .buildinfo is Debian's record of its .deb: the package's sum, and the versions of every
# package in the chroot it was built in, with which the same bytes come again.
for record in "$first"/dist/*.buildinfo; do
  deb=${record%.buildinfo}.deb
  grep -q " $(sha256sum <"$deb" | cut -c1-64) [0-9]* ${deb##*/}\$" "$record" ||
    fail "${record##*/} does not give the sum of ${deb##*/}"
  grep -q '^ qt6-base-dev (= ' "$record" || fail "${record##*/} does not list the chroot's Qt"
done
# The source package is the same whatever the builder's git settings and umask.
(
  umask 077
  cd "$first"
  GIT_CONFIG_GLOBAL=$work/gitconfig bash -c '. tools/debian-steps.sh && make_source_package HEAD "$1"' \
    make_source_package "$work/source-package" >/dev/null
) || fail "the source package could not be made with the user's own git settings"
for file in "$first"/dist/*.tar.xz "$first"/dist/*.dsc; do
  cmp -s "$file" "$work/source-package/${file##*/}" ||
    fail "${file##*/} differs when made with autocrlf, eol=crlf and tar.umask=077 and umask 077"
done
for tree in "${trees[@]:1}"; do
  [ "$(cd "$tree/dist" && ls)" = "$artefacts" ] || fail "the releases in $first and $tree hold other files"
  differ=()
  for artefact in $artefacts; do
    if [ -d "$first/dist/$artefact" ]; then
      diff -r "$first/dist/$artefact" "$tree/dist/$artefact" >/dev/null || differ+=("$artefact")
    else
      cmp -s "$first/dist/$artefact" "$tree/dist/$artefact" || differ+=("$artefact")
    fi
  done
  if [ ${#differ[@]} -gt 0 ]; then
    for artefact in "${differ[@]}"; do
      echo "== $artefact differs between $first and $tree:"
      timeout 600 diffoscope --no-progress --text - --max-report-size 200000 \
        "$first/dist/$artefact" "$tree/dist/$artefact" | sed -n 1,120p || true
    done
    fail "not reproducible: ${differ[*]}"
  fi
done
# The bill of materials has the NTIA minimum elements, which the check would miss if one were gone.
bill=$(ls "$first"/dist/*.spdx.json)
"$source/tests/sbom_ntia_check.py" "$bill" || fail "the bill of materials lacks NTIA minimum elements"
python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); del d["packages"][1]["supplier"]; json.dump(d, open(sys.argv[2], "w"))' \
  "$bill" "$work/without-supplier.json"
! "$source/tests/sbom_ntia_check.py" "$work/without-supplier.json" >/dev/null || fail "the check passes a component without supplier"
# Its licences as strict SPDX tools read them; the check fails a deprecated identifier.
node_modules=$source/build/windows/node
[ -d "$node_modules/node_modules/spdx-expression-parse" ] ||
  fail "no spdx-expression-parse in $node_modules: tools/build-windows installs it"
node "$source/tests/sbom_licence_check.mjs" "$node_modules" "$bill" || fail "the bill of materials' licences are not strict SPDX"
python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); d["packages"][1]["licenseDeclared"] = "GPL-2.0"; json.dump(d, open(sys.argv[2], "w"))' \
  "$bill" "$work/deprecated.json"
! node "$source/tests/sbom_licence_check.mjs" "$node_modules" "$work/deprecated.json" >/dev/null ||
  fail "the licence check passes a deprecated identifier"
grep '"Tarvolen source"' "$bill" >/dev/null || fail "the bill of materials names no source"
# The tree's home is a placeholder (.invalid): no address stands for the source.
python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); s = next(p for p in d["packages"] if p["SPDXID"] == "SPDXRef-Source"); sys.exit(s["downloadLocation"] != "NOASSERTION")' "$bill" ||
  fail "the bill of materials names the source by an address no one can fetch"
grep '"PCRE2 (in Qt' "$bill" >/dev/null || fail "the bill of materials lists nothing that Qt holds"
# Every part of it by which a scanner knows it, every Windows library by its sum.
python3 - "$bill" <<'CHECK' || fail "the bill of materials leaves a component or a library unnamed"
import json, sys
bill = json.load(open(sys.argv[1]))
refs = lambda p: {r["referenceType"] for r in p.get("externalRefs", [])}
unnamed = [p["name"] for p in bill["packages"] if "(in Qt" in p["name"] and "purl" not in refs(p)]
unnamed += [n for n in ("zlib", "PCRE2", "LibPNG", "Freetype") if not any(
    n in p["name"] and "cpe23Type" in refs(p) for p in bill["packages"])]
files = {f["fileName"] for f in bill["files"]}
unnamed += [n for n in ("./Tarvolen.exe", "./libstdc++-6.dll", "./libgcc_s_seh-1.dll", "./libwinpthread-1.dll",
                        "./Qt6Core.dll") if n not in files]
tools = {r["spdxElementId"] for r in bill["relationships"] if r["relationshipType"] == "BUILD_TOOL_OF"}
names = [p["name"] for p in bill["packages"] if p["SPDXID"] in tools]
unnamed += [n for n in ("GNU Binutils", "Clang", "LLD", "Binaryen", "Node.js", "ImageMagick", "gzip", "Brotli",
                        "CMake", "NSIS") if not any(name.startswith(n) for name in names)]
for name in unnamed:
    print(name)
sys.exit(bool(unnamed))
CHECK

# A download checked against a build of one's own (tools/check-download): the files as
# released pass, rebuilt from the commit the bill of materials names; a changed byte fails,
# naming the file, whether SHA256SUMS was left as it was or made to match.
downloads=$work/downloads
mkdir "$downloads"
cp "$first"/dist/SHA256SUMS "$first"/dist/*.spdx.json "$first"/dist/*-setup.exe "$first"/dist/*.html "$downloads/"
"$first/tools/check-download" "$downloads" >"$work/check.log" 2>&1 ||
  { cat "$work/check.log"; fail "tools/check-download failed the files as released"; }
tail -n 1 "$work/check.log"
setup=$(cd "$downloads" && ls ./*-setup.exe)
setup=${setup#./}
printf '\x01' | dd of="$downloads/$setup" bs=1 seek=4096 conv=notrunc status=none
for sums in as-released made-to-match; do
  if [ "$sums" = made-to-match ]; then
    (cd "$downloads" && sed -i "s/^[0-9a-f]*  $setup\$/$(sha256sum "$setup" | sed 's/ .*//')  $setup/" SHA256SUMS)
  fi
  status=0
  "$first/tools/check-download" "$downloads" --against "$second/dist" >"$work/check.log" 2>&1 || status=$?
  [ "$status" -eq 1 ] && grep -q "^$setup: " "$work/check.log" ||
    { cat "$work/check.log"; fail "tools/check-download with a changed byte in $setup, SHA256SUMS $sums: status $status"; }
  echo "   a changed byte, SHA256SUMS $sums: $(grep -m1 "^$setup: " "$work/check.log")"
done

# A release built on another machine: its .buildinfo records another time and number of cores,
# and so other sums in SHA256SUMS and the bill of materials. The same build passes; one with
# another package in its chroot fails, naming its record.
elsewhere=$work/elsewhere
mkdir "$elsewhere"
record=$(cd "$first/dist" && ls ./*~deb12_amd64.buildinfo)
record=${record#./}
cp "$first"/dist/SHA256SUMS "$first"/dist/*.spdx.json "$first/dist/$record" "$elsewhere/"
# republish BUILDINFO_EDIT: the record changed by the sed script, its sums written anew.
republish() {
  sed -i "$1" "$elsewhere/$record"
  python3 - "$elsewhere" "$record" <<'EOF'
import hashlib, json, pathlib, re, sys
folder, record = pathlib.Path(sys.argv[1]), sys.argv[2]
digest = lambda name: hashlib.sha256((folder / name).read_bytes()).hexdigest()
bill_file = next(folder.glob("*.spdx.json"))
bill = json.loads(bill_file.read_text(encoding="utf-8"))
for package in bill["packages"]:
    if package.get("packageFileName") == record:
        package["checksums"][0]["checksumValue"] = digest(record)
bill["documentNamespace"] += "-elsewhere"
bill_file.write_text(json.dumps(bill, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")
sums = folder / "SHA256SUMS"
text = sums.read_text()
for name in (record, bill_file.name):
    text = re.sub(r"^[0-9a-f]{64}  " + re.escape(name) + "$", digest(name) + "  " + name, text, flags=re.M)
sums.write_text(text)
EOF
}
republish 's/^Build-Date: .*/Build-Date: Sat, 02 Jan 2027 09:00:00 +0000/; s/^ DEB_BUILD_OPTIONS=.*/ DEB_BUILD_OPTIONS="parallel=2"/'
"$first/tools/check-download" "$elsewhere" --against "$first/dist" >"$work/check.log" 2>&1 &&
  grep -q "^$record: the same build" "$work/check.log" ||
  { cat "$work/check.log"; fail "tools/check-download failed a .buildinfo of the same build made elsewhere"; }
echo "   made elsewhere: $(grep -m1 "^$record: " "$work/check.log")"
republish 's/^ qt6-base-dev (= [^)]*)/ qt6-base-dev (= 6.4.2+dfsg-99)/'
status=0
"$first/tools/check-download" "$elsewhere" --against "$first/dist" >"$work/check.log" 2>&1 || status=$?
[ "$status" -eq 1 ] && grep -q "^$record: differs from the rebuild" "$work/check.log" ||
  { cat "$work/check.log"; fail "tools/check-download passed a .buildinfo of a build with another Qt: status $status"; }

# A signed release, with throw-away keys made here: Authenticode on the Windows programs, their
# libraries, the uninstaller and the installer, and an OpenPGP signature of SHA256SUMS. It is
# checked with README's words, and rebuilt by tools/check-download from the published signatures
# alone, to the same bytes.
keys=$work/keys
mkdir -m 700 "$keys" "$keys/gnupg"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Tarvolen test signer" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,digitalSignature,keyCertSign" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$keys/key.pem" -out "$keys/signer.pem" 2>/dev/null
openssl pkcs12 -export -in "$keys/signer.pem" -inkey "$keys/key.pem" -out "$keys/signer.p12" -passout pass:test
export GNUPGHOME=$keys/gnupg
trap 'GNUPGHOME=$keys/gnupg gpgconf --kill all 2>/dev/null; rm -rf "$work"' EXIT  # the test's own gpg-agent
gpg --batch --quiet --passphrase '' --quick-generate-key 'Tarvolen test release <release@example.invalid>' \
  ed25519 sign never
gpg --batch --armor --export release@example.invalid >"$work/tarvolen-release-key.asc"
unsigned=$work/unsigned
cp -r "$first/dist" "$unsigned"
TARVOLEN_SIGN_PKCS12=$keys/signer.p12 TARVOLEN_SIGN_PASSWORD=test TARVOLEN_OPENPGP_KEY=release@example.invalid \
  "$release" >"$work/signed.log" 2>&1 || { tail -n 30 "$work/signed.log"; fail "the signed release failed"; }
unset GNUPGHOME
for artefact in $artefacts; do
  case $artefact in
    *-win64.zip | *-win64-setup.exe | *.spdx.json | SHA256SUMS | winget) ;;
    *) cmp -s "$unsigned/$artefact" "$first/dist/$artefact" || fail "signing changed $artefact, which holds no signature" ;;
  esac
done
signed=$work/signed-downloads
mkdir "$signed"
cp "$first"/dist/SHA256SUMS "$first"/dist/SHA256SUMS.asc "$first"/dist/*.spdx.json "$first"/dist/*-win64.zip \
  "$first"/dist/*-setup.exe "$signed/"
(
  cd "$signed"
  gpg --dearmor <../tarvolen-release-key.asc >../tarvolen-release-key.gpg
  gpgv --keyring ../tarvolen-release-key.gpg SHA256SUMS.asc SHA256SUMS
  sha256sum -c --ignore-missing SHA256SUMS
  osslsigncode verify -CAfile "$keys/signer.pem" -in "$(ls ./*-setup.exe)"
) >"$work/readme-check.log" 2>&1 || { cat "$work/readme-check.log"; fail "README's check of a signed download failed"; }
grep -q 'Good signature from "Tarvolen test release' "$work/readme-check.log" ||
  fail "gpgv did not find the signature good"
"$first/tools/check-download" "$signed" --key "$work/tarvolen-release-key.asc" >"$work/check.log" 2>&1 ||
  { cat "$work/check.log"; fail "tools/check-download failed the signed files as released"; }
grep -q '^check-download: the Windows files are signed' "$work/check.log" ||
  { cat "$work/check.log"; fail "tools/check-download did not rebuild with the published signatures"; }
echo "   signed: $(grep -m1 '^SHA256SUMS.asc: ' "$work/check.log"); $(tail -n 1 "$work/check.log")"
sed -i '1{s/^0/1/;t;s/^./0/}' "$signed/SHA256SUMS"
status=0
"$first/tools/check-download" "$signed" --key "$work/tarvolen-release-key.asc" --against "$first/dist" \
  >"$work/check.log" 2>&1 || status=$?
[ "$status" -eq 1 ] && grep -q '^SHA256SUMS.asc: NOT a good signature' "$work/check.log" ||
  { cat "$work/check.log"; fail "tools/check-download took a changed SHA256SUMS for signed: status $status"; }
# Downloaded without its signature, with the key given: nothing counts either.
rm "$signed/SHA256SUMS.asc"
status=0
"$first/tools/check-download" "$signed" --key "$work/tarvolen-release-key.asc" --against "$first/dist" \
  >"$work/check.log" 2>&1 || status=$?
[ "$status" -eq 1 ] && grep -q '^SHA256SUMS.asc: not there' "$work/check.log" ||
  { cat "$work/check.log"; fail "tools/check-download took SHA256SUMS without its signature for signed: status $status"; }

# A built tree follows its sources: the manifest and the icon that the program's resource script
# reads, edited in the tree the first release was built in, reach the program in the new zip.
built=$first/build/release/source
sed -i 's/processorArchitecture="amd64"/processorArchitecture="x86"/' "$built/packaging/tarvolen.manifest.in"
icotool -c -o "$built/packaging/icons/tarvolen.ico" "$built/packaging/icons/16.png"
"$built/tools/build-windows" >"$work/rebuilt.log" 2>&1 || { tail -n 20 "$work/rebuilt.log"; fail "the rebuild failed"; }
unzip -p "$built"/build/windows/Tarvolen-*-win64.zip '*/Tarvolen.exe' >"$work/Tarvolen.exe"
wrestool -x --raw -t 24 "$work/Tarvolen.exe" | grep 'processorArchitecture="x86"' >/dev/null ||
  fail "the rebuilt program kept its old manifest"
wrestool -x -t 14 "$work/Tarvolen.exe" -o "$work/icon.ico"
[ "$(icotool -l "$work/icon.ico" | wc -l)" -eq 1 ] || fail "the rebuilt program kept its old icon"

echo "PASS: ${#trees[@]} builds (${trees[*]}) gave the same bytes:"
cat "$first/dist/SHA256SUMS"
