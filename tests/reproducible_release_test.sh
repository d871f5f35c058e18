#!/usr/bin/env bash
# Builds the release twice with tools/release, in two folders of different names and lengths,
# from the same files, and compares every artefact byte for byte; where two differ, diffoscope
# says how. The second Windows build takes the Qt that the first built or found.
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

# The files of the checkout as they stand, edits included, without its build folders.
copy_sources() {
  mkdir -p "$1"
  (cd "$source" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -c) |
    tar -x -C "$1"
}

SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct)
export SOURCE_DATE_EPOCH
first=$work/a
second=$work/the-second-release-tree
for tree in "$first" "$second"; do
  copy_sources "$tree"
  log=$work/$(basename "$tree").log
  if ! "$tree/tools/release" >"$log" 2>&1; then
    tail -n 40 "$log"
    fail "tools/release failed in $tree"
  fi
done

artefacts=$(cd "$first/dist" && ls)
[ -n "$artefacts" ] || fail "tools/release left nothing in dist/"
[ "$(cd "$second/dist" && ls)" = "$artefacts" ] || fail "the two releases hold other files"
for kind in '.deb' '-win64.zip' '-win64-setup.exe' '-web.zip' '.html' '.spdx.json' 'SHA256SUMS'; do
  grep -q -- "$kind\$" <<<"$artefacts" || fail "no *$kind in dist/: $artefacts"
done
(cd "$first/dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match dist/"

differ=()
for artefact in $artefacts; do
  cmp -s "$first/dist/$artefact" "$second/dist/$artefact" || differ+=("$artefact")
done
if [ ${#differ[@]} -gt 0 ]; then
  for artefact in "${differ[@]}"; do
    echo "== $artefact differs between the two builds:"
    timeout 600 diffoscope --no-progress --text - --max-report-size 200000 \
      "$first/dist/$artefact" "$second/dist/$artefact" | sed -n 1,120p || true
  done
  fail "not reproducible: ${differ[*]}"
fi
echo "PASS: two builds in two folders gave the same bytes:"
cat "$first/dist/SHA256SUMS"
