# The steps of a Debian build, shared by tools/build-debian and tools/release: the source
# archive, the source package, the chroots and a build in one of them. Sourced from the
# project's root.

# project_field FIELD < CMakeLists.txt: a field of its project() call (VERSION, HOMEPAGE_URL).
project_field() {
  sed -n '/^project(/,/)/p' | tr -s ' \n' '  ' | sed -n "s/.* $1 \"\\{0,1\\}\\([^\" )]*\\).*/\\1/p"
}

# Where the project lives, as CMakeLists.txt states it; a release may name another home in
# TARVOLEN_HOMEPAGE_URL. The repository is the home's tarvolen.git.
homepage_url() { echo "${TARVOLEN_HOMEPAGE_URL:-$(project_field HOMEPAGE_URL <"$1/CMakeLists.txt")}"; }

# The Debian release each of ours is built for, as a version suffix: the same source built for
# two releases gives two packages, each lower than Debian's own of that version would be.
release_suffix() {
  case $1 in
    bookworm) echo '~deb12' ;;
    trixie) echo '~deb13' ;;
    *) echo '' ;;
  esac
}

# debian_archive LABEL: the address of the archive apt reads here whose Release has that label
# (Debian, Debian-Security).
debian_archive() {
  apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' "Label: $1" 2>/dev/null |
    sed -n 1p
}

# archive_as_committed ARGUMENTS...: git archive in tar form, of the files as committed: the
# user's settings of line endings, of the modes of tar entries and of attributes files of their
# own change no byte; every setting is git's default.
archive_as_committed() {
  GIT_ATTR_NOSYSTEM=1 git -c core.autocrlf=false -c core.eol=lf -c tar.umask=0002 \
    -c core.attributesFile=/dev/null archive --format=tar "$@"
}

# source_archive COMMIT FILE: the commit's files as tarvolen-VERSION/ in a tar.xz, dated by the
# commit.
source_archive() {
  local commit=$1 file=$2 version
  version=$(git show "$commit:CMakeLists.txt" | project_field VERSION)
  archive_as_committed --prefix="tarvolen-$version/" "$commit" | xz -6 --threads=1 >"$file.part"
  mv "$file.part" "$file"
}

# make_source_package COMMIT DIR: into DIR, the source archive tarvolen-VERSION.tar.xz, the same
# file under Debian's name for it, and the Debian source package (.dsc, .debian.tar.xz) of
# packaging/debian/ with the project's home written in.
make_source_package() (
  local commit=$1 dir=$2 version unpacked home
  umask 022 # new files are made as on any machine, whatever the user's umask
  rm -rf "$dir"
  mkdir -p "$dir"
  version=$(git show "$commit:CMakeLists.txt" | project_field VERSION)
  source_archive "$commit" "$dir/tarvolen-$version.tar.xz"
  ln "$dir/tarvolen-$version.tar.xz" "$dir/tarvolen_$version.orig.tar.xz"
  unpacked=$dir/tarvolen-$version
  tar -xpf "$dir/tarvolen-$version.tar.xz" -C "$dir"
  cp -a "$unpacked/packaging/debian" "$unpacked/debian"
  home=$(homepage_url "$unpacked")
  find "$unpacked/debian" -type f -exec sed -i "s|@HOMEPAGE_URL@|$home|g" {} +
  (
    cd "$unpacked"
    export SOURCE_DATE_EPOCH
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -STimestamp)
    find debian -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
    cd ..
    dpkg-source --build "tarvolen-$version" >source.log
  ) || { cat "$dir/source.log" >&2; return 1; }
  rm -rf "$unpacked"
)

# ensure_chroot RELEASE TARBALL ARCHIVE SECURITY_ARCHIVE: a minimal build chroot of the release
# in TARBALL, made anew when missing or older than a week; its log beside it.
ensure_chroot() {
  local release=$1 tarball=$2 archive=$3 security=$4
  local log=${tarball%/*}/$release.log sources=() options=()
  if [ -f "$tarball" ] && [ -n "$(find "$tarball" -mtime -7)" ]; then
    return 0
  fi
  sources=("deb $archive $release main")
  if [ "$release" = unstable ]; then
    # A snapshot of the archive may hold an unstable Release past its Valid-Until date.
    options=(--aptopt='Acquire::Check-Valid-Until "false"')
  else
    sources+=("deb $archive $release-updates main")
    [ -z "$security" ] || sources+=("deb $security $release-security main")
  fi
  echo "build-debian: making the $release chroot (${tarball})"
  if ! mmdebstrap --variant=buildd --skip=output/dev "${options[@]}" "$release" \
    "$tarball.part.tar.zst" "${sources[@]}" >"$log" 2>&1; then
    tail -n 20 "$log" >&2
    rm -f "$tarball.part.tar.zst"
    return 1
  fi
  mv "$tarball.part.tar.zst" "$tarball"
}

# with_subids COMMAND...: runs the command where the user has a range of subordinate ids, as
# sbuild's and autopkgtest's user namespaces need. Root without one gets it in a private mount
# namespace of the command's own, over the machine's /etc/subuid and /etc/subgid.
with_subids() {
  local user
  user=$(id -un)
  if grep -q "^$user:" /etc/subuid 2>/dev/null; then
    "$@"
    return
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "build-debian: $user has no subordinate ids in /etc/subuid, which sbuild's user namespaces need;" \
      "give some with: sudo usermod --add-subuids 100000-165535 --add-subgids 100000-165535 $user" >&2
    return 1
  fi
  unshare --mount --propagation private -- bash -c '
    set -e
    ids=$(mktemp)
    echo "root:1000000:65536" >"$ids"
    mount --bind "$ids" /etc/subuid
    mount --bind "$ids" /etc/subgid
    exec "$@"' with_subids "$@"
}

# sbuild_release RELEASE TARBALL DSC DIR AUTOPKGTEST(true|false) JOBS: the package built in a
# clean chroot of the release, its tests run and lintian asked, with no network while it
# builds; then autopkgtest in another. Results and logs in DIR.
sbuild_release() {
  local release=$1 tarball=$2 dsc=$3 dir=$4 autopkgtest=$5 jobs=$6 suffix epoch
  rm -rf "$dir"
  mkdir -p "$dir"
  suffix=$(release_suffix "$release")
  epoch=$(tar -xOf "${dsc%.dsc}.debian.tar.xz" debian/changelog | dpkg-parsechangelog -l - -STimestamp)
  local version_options=() lintian_options="--info --pedantic --suppress-tags="
  # One source builds on every release, so each release's lintian is asked to pass over what
  # only the others allow: no bug closes the first version, which is not uploaded to Debian and
  # has no ITP; the source follows the policy of trixie, newer than the one bookworm's lintian
  # knows; and unstable's asks for debhelper compat 14, which bookworm's and trixie's debhelper
  # lack, and calls fields redundant that bookworm's dpkg still needs.
  lintian_options+=initial-upload-closes-no-bugs
  case $release in
    bookworm) lintian_options+=,newer-standards-version ;;
    unstable) lintian_options+=,package-uses-old-debhelper-compat-version,redundant-priority-optional-field,redundant-rules-requires-root-no-field ;;
  esac
  [ -z "$suffix" ] || version_options=(--append-to-version="$suffix" --binNMU=0
    --make-binNMU="Built for Debian $release." --binNMU-timestamp="$epoch")
  if ! (cd "$dir" && DEB_BUILD_OPTIONS="parallel=$jobs" with_subids sbuild \
    --chroot-mode=unshare --chroot="$tarball" --dist="$release" --arch=amd64 \
    --no-arch-all --arch-any --no-source --no-source-only-changes --build-dir="$dir" \
    --build-path="/build/tarvolen" --nolog --no-run-piuparts --no-run-autopkgtest "${version_options[@]}" \
    --run-lintian --lintian-opts="$lintian_options" \
    --maintainer="Dovrek <dovrek@tarvolen.invalid>" "$dsc") >"$dir/build.log" 2>&1; then
    echo "build-debian: $release: sbuild failed; its log is $dir/build.log" >&2
    return 1
  fi
  if [ "$autopkgtest" = true ]; then
    local changes
    changes=$(ls "$dir"/*.changes)
    with_subids autopkgtest --output-dir="$dir/autopkgtest" --no-built-binaries --apt-upgrade \
      "$dsc" "$changes" \
      -- unshare --release "$release" --tarball "$tarball" >"$dir/autopkgtest.log" 2>&1 || {
      echo "build-debian: $release: autopkgtest failed; its log is $dir/autopkgtest.log" >&2
      return 1
    }
  fi
}

# report_release DIR: what sbuild, the tests in the build, lintian and autopkgtest said of the
# build in DIR, a line each; fails where any of them did not pass or lintian named a tag.
report_release() {
  local dir=$1 release=${1##*/} log=$1/build.log status=0 counts tags
  if ! grep -q '^Status: successful' "$log" 2>/dev/null; then
    echo "$release: sbuild did not succeed; the end of $log:"
    tail -n 40 "$log" 2>/dev/null
    return 1
  fi
  counts=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | sed -n 1p)
  echo "$release: sbuild successful; the tests in the build: ${counts:-none ran}"
  [ -n "$counts" ] || status=1
  # lintian's tags, one a line: "W: tarvolen: tag-name ...".
  tags=$(sed -n '/^Running lintian\.\.\./,/^+-/p' "$log" | grep -E '^[EWIPXOC]: [a-z0-9.+-]+( source)?: ' || true)
  if [ -n "$tags" ]; then
    echo "$release: lintian --info --pedantic named:"
    echo "$tags"
    status=1
  else
    echo "$release: lintian --info --pedantic: no tag"
  fi
  if [ -f "$dir/autopkgtest/summary" ]; then
    echo "$release: autopkgtest:" $(cat "$dir/autopkgtest/summary")
    grep -v -E ' (PASS|SKIP)' "$dir/autopkgtest/summary" >/dev/null && status=1
  elif [ -f "$dir/autopkgtest.log" ]; then
    echo "$release: autopkgtest left no summary; the end of $dir/autopkgtest.log:"
    tail -n 30 "$dir/autopkgtest.log"
    status=1
  fi
  (cd "$dir" && sha256sum -- *.deb | sed "s/^/$release: /")
  return $status
}

# same_packages DIR DIR: the two builds' packages hold the same bytes, built with the same
# packages installed; diffoscope says how where they do not.
same_packages() {
  local first=$1 second=$2 deb status=0
  installed() { sed -n '/^Installed-Build-Depends:/,/^[^ ]/p' "$1"/*.buildinfo | sed '$d'; }
  [ "$(installed "$first")" = "$(installed "$second")" ] ||
    echo "${first##*/}: the two builds had other packages installed (an archive update between them)"
  for deb in "$first"/*.deb; do
    if cmp -s "$deb" "$second/${deb##*/}"; then
      echo "${first##*/}: two builds, the same bytes: $(sha256sum <"$deb" | cut -c1-64)"
    else
      echo "${first##*/}: two builds of ${deb##*/} differ:"
      timeout 600 diffoscope --no-progress --text - "$deb" "$second/${deb##*/}" | sed -n 1,80p || true
      status=1
    fi
  done
  return $status
}

# reusable DIR AUTOPKGTEST(true|false): DIR holds a whole build kept before, with autopkgtest's
# results where they are asked for.
reusable() {
  [ -f "$1/build.log" ] && { [ "$2" = false ] || [ -f "$1/autopkgtest/summary" ]; }
}

# keep_build DIR KEPT: a passed build kept as KEPT for later runs; kept builds from other source
# packages or older chroots of the release are removed.
keep_build() {
  local dir=$1 kept=$2 release=${1##*/}
  report_release "$dir" >/dev/null || return 0
  rm -rf "${kept%/*}/$release"-*
  mkdir -p "${kept%/*}"
  cp -a "$dir" "$kept.part"
  mv "$kept.part" "$kept"
}
