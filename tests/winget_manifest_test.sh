#!/usr/bin/env bash
# The winget manifests that tools/release writes (tools/make-winget-manifests), for the installer
# the tests use: valid against winget's own JSON schemas (read from the folder
# TARVOLEN_WINGET_SCHEMAS names, else ../shared/winget-schemas beside the checkout or beside
# the checkout it was cloned from; skipped, saying so, where there are none), naming the
# installer's SHA-256 and exactly the installer's exit codes; and each of a table of broken
# manifests rejected by the same check, with the reason.
#
#   winget_manifest_test.sh PACKAGES_DIR NODE_MODULES SOURCE_DIR
set -euo pipefail
packages=$(realpath "$1")
node_modules=$2
source=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

schemas=${TARVOLEN_WINGET_SCHEMAS:-}
if [ -z "$schemas" ]; then
  for root in "$source" "$(git -C "$source" remote get-url origin 2>/dev/null || true)"; do
    [ -n "$root" ] && [ -f "$root/../shared/winget-schemas/manifest.installer.1.12.0.json" ] &&
      { schemas=$(realpath "$root/../shared/winget-schemas"); break; }
  done
fi
if [ -z "$schemas" ] || [ ! -f "$schemas/manifest.installer.1.12.0.json" ]; then
  echo "SKIP: no winget schemas (manifest.*.1.12.0.json) in TARVOLEN_WINGET_SCHEMAS or ../shared/winget-schemas"
  exit 77
fi
[ -f "$node_modules/node_modules/ajv/package.json" ] && [ -f "$node_modules/node_modules/yaml/package.json" ] ||
  fail "ajv and yaml are not in $node_modules (tools/build-windows installs them)"
check() { node "$source/tests/winget_manifest_check.mjs" "$node_modules" "$schemas" "$@"; }

setup=$packages/Tarvolen-1.1-win64-setup.exe
url=https://example.invalid/releases/1.1/Tarvolen-1.1-win64-setup.exe
"$source/tools/make-winget-manifests" "$setup" "$url" "$work/manifests" >/dev/null
manifests=("$work"/manifests/*.yaml)
[ ${#manifests[@]} -eq 4 ] || fail "${#manifests[@]} manifests, not 4: ${manifests[*]}"
echo "== against the schemas in $schemas"
check "${manifests[@]}" | sed "s|$work/manifests/|   |" || fail "the manifests are not valid"

installer=$work/manifests/Dovrek.Tarvolen.installer.yaml
sum=$(sha256sum "$setup" | cut -d' ' -f1)
[ "$(grep -ci "InstallerSha256: \"$sum\"" "$installer")" -eq 2 ] ||
  fail "the installer manifest does not give both installers the installer's SHA-256 $sum"
# The exit codes the installer's head comment lists, and those the manifest maps.
documented=$(sed -n '/^; Exit codes of the installer/,/^; Of the uninstaller/p' \
  "$source/packaging/nsis/NSIS.template.in" | sed -n 's/^; *\([0-9][0-9]*\) .*/\1/p' | grep -vx 0 | sort -n)
mapped=$(sed -n 's/^ *- InstallerReturnCode: \([0-9]*\)$/\1/p' "$installer" | sort -n)
[ -n "$documented" ] && [ "$documented" = "$mapped" ] ||
  fail "the manifest maps the exit codes $(echo $mapped), the installer has $(echo $documented)"
echo "   exit codes mapped: $(echo $mapped)"
grep -q 'Custom: "/AllUsers"' "$installer" && grep -q 'Custom: "/CurrentUser"' "$installer" ||
  fail "the installers of the two scopes do not pass /AllUsers and /CurrentUser"

echo "== broken manifests, each rejected"
# A manifest, the sed script that breaks it, and what the check must say.
broken=(
  'installer.yaml|/InstallerSha256/d|required property '"'"'InstallerSha256'"'"
  'installer.yaml|s/InstallerReturnCode: 32$/InstallerReturnCode: 0/|must NOT be valid'
  'installer.yaml|s/Scope: "user"/Scope: "everyone"/|must be equal to one of the allowed values'
  'installer.yaml|s#InstallerUrl: "https:#InstallerUrl: "ftp:#|must match pattern'
  'installer.yaml|s/ReturnResponse: "contactSupport"/ReturnResponse: "tryAgain"/|must be equal to one of the allowed values'
  'locale.zh-CN.yaml|/PackageLocale/d|required property '"'"'PackageLocale'"'"
  'locale.en-US.yaml|s/^License:.*/License: ""/|must NOT have fewer than'
  'yaml|s/^PackageVersion: .*/&\nPackageVersion: "1.2"/|not YAML'
)
for case in "${broken[@]}"; do
  IFS='|' read -r name script reason <<<"$case"
  file=$work/Dovrek.Tarvolen.$name
  sed "$script" "$work/manifests/Dovrek.Tarvolen.$name" >"$file"
  ! cmp -s "$file" "$work/manifests/Dovrek.Tarvolen.$name" || fail "the edit '$script' changed nothing in $name"
  status=0
  output=$(check "$file") || status=$?
  [ "$status" -eq 1 ] || fail "the broken $name ($script) passed: $output"
  [[ $output == *"$reason"* ]] || fail "the broken $name ($script) failed for another reason: $output"
  echo "   $name, $script: $(sed -n 1p <<<"$output" | sed "s|$work/||")"
done

echo "== an address that is no http or https one is refused"
! "$source/tools/make-winget-manifests" "$setup" "file:///tmp/setup.exe" "$work/refused" 2>/dev/null ||
  fail "make-winget-manifests took a file: address"
echo "winget manifests: valid against winget's schemas 1.12.0, with the installer's sum and exit codes; broken ones rejected"
