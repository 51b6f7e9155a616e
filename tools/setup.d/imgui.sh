#!/usr/bin/env bash
# Fetches the Dear ImGui sources the UI runtime compiles: Debian's `imgui`
# source package of the current stable release, unpacked into the build tree.
#
#   bash tools/setup.d/imgui.sh [build-dir]      (default: $BUILD or "build")
#
# The sources land in <build-dir>/_deps/imgui-src unless VORBEL_IMGUI_DIR names
# another folder (CMake reads the same variable, or -DVORBEL_IMGUI_DIR=...).
# The package index is fetched with a private apt configuration under
# <build-dir>/_deps/imgui-apt; the machine's own apt state is never touched.
# Its source entry is derived from the Debian archive this machine already
# uses (/etc/apt/sources.list and /etc/apt/sources.list.d), or taken from
# VORBEL_DEBIAN_ARCHIVE. Idempotent: a complete earlier fetch returns at once.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-${BUILD:-build}}
case $build in /*) ;; *) build=$here/$build ;; esac
dest=${VORBEL_IMGUI_DIR:-$build/_deps/imgui-src}
work=$(dirname "$dest")/imgui-apt
stamp=$dest/.vorbel-imgui-version

say() { echo "imgui: $*"; }
die() { echo "imgui: error: $*" >&2; exit 1; }

if [ -f "$stamp" ] && [ -f "$dest/imgui.h" ] && [ -f "$dest/backends/imgui_impl_sdl2.cpp" ]; then
  say "sources $(cat "$stamp") ready in $dest"
  exit 0
fi

command -v apt-get >/dev/null || die "apt-get is needed to fetch the Dear ImGui sources"
command -v dpkg-source >/dev/null || die "dpkg-source is needed (Debian package dpkg-dev)"

# --- Find the Debian archive among the machine's apt sources -----------------
# Prints "URI<TAB>KEYRING" for every enabled binary or source entry, one a line.
list_entries() {
  local f line
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -r "$f" ] || continue
    while read -r line; do
      line=${line%%#*}
      [[ $line =~ ^[[:space:]]*deb(-src)?[[:space:]]+(\[([^]]*)\][[:space:]]+)?([^[:space:]]+) ]] || continue
      local opts=${BASH_REMATCH[3]} uri=${BASH_REMATCH[4]} key=""
      [[ $opts =~ signed-by=([^[:space:]]+) ]] && key=${BASH_REMATCH[1]}
      printf '%s\t%s\n' "$uri" "$key"
    done < "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -r "$f" ] || continue
    # deb822: stanzas separated by blank lines; fields URIs, Signed-By, Enabled.
    awk '
      function flush() { if (uris != "" && enabled != "no") { n = split(uris, u, " "); for (i = 1; i <= n; i++) printf "%s\t%s\n", u[i], key } uris = ""; key = ""; enabled = "" }
      /^[[:space:]]*#/ { next }
      /^[[:space:]]*$/ { flush(); next }
      /^[Uu][Rr][Ii][Ss]:/ { sub(/^[^:]*:[[:space:]]*/, ""); uris = $0; next }
      /^[Ss]igned-[Bb]y:/ { sub(/^[^:]*:[[:space:]]*/, ""); if ($0 ~ /^\//) key = $0; next }
      /^[Ee]nabled:/ { sub(/^[^:]*:[[:space:]]*/, ""); enabled = tolower($0); next }
      END { flush() }' "$f"
  done
}

archive=${VORBEL_DEBIAN_ARCHIVE:-}
keyring=""
if [ -z "$archive" ]; then
  while IFS=$'\t' read -r uri key; do
    # The main archive: a path segment named exactly "debian" (not debian-security).
    path=${uri#*://}; path=/${path#*/}
    if [[ $path =~ (^|/)debian(/|$) ]]; then archive=$uri; keyring=$key; break; fi
  done < <(list_entries)
fi
[ -n "$archive" ] || die "no Debian archive found in /etc/apt/sources.list or /etc/apt/sources.list.d; set VORBEL_DEBIAN_ARCHIVE to the archive's URI"
if [ -z "$keyring" ] && [ -r /usr/share/keyrings/debian-archive-keyring.gpg ]; then
  keyring=/usr/share/keyrings/debian-archive-keyring.gpg
fi

# --- Private apt configuration ------------------------------------------------
mkdir -p "$work/etc/sources.list.d" "$work/etc/preferences.d" "$work/lists/partial" \
         "$work/cache/archives/partial" "$work/get"
entry="deb-src ${keyring:+[signed-by=$keyring] }$archive stable main"
printf '%s\n' "$entry" > "$work/etc/sources.list"
apt_opts=(
  -o "Dir::Etc::sourcelist=$work/etc/sources.list"
  -o "Dir::Etc::sourceparts=$work/etc/sources.list.d"
  -o "Dir::Etc::preferences=$work/etc/preferences"
  -o "Dir::Etc::preferencesparts=$work/etc/preferences.d"
  -o "Dir::State::Lists=$work/lists"
  -o "Dir::Cache=$work/cache"
  -o "Acquire::Languages=none"
  -o "APT::Sandbox::User=root"
)

say "reading the stable suite's source index from the machine's Debian archive"
apt-get -qq "${apt_opts[@]}" update || die "apt-get update of the private source index failed"
version=$(apt-cache "${apt_opts[@]}" showsrc imgui 2>/dev/null | awk '/^Version:/ { print $2; exit }')
[ -n "$version" ] || die "the stable suite has no imgui source package"

say "fetching imgui $version"
rm -rf "$work/get" && mkdir -p "$work/get"
(cd "$work/get" && apt-get -qq "${apt_opts[@]}" source --download-only "imgui=$version") \
  || die "apt-get source imgui=$version failed"
dsc=$(ls "$work"/get/imgui_*.dsc 2>/dev/null | head -n 1)
[ -n "$dsc" ] || die "no .dsc file among the downloaded imgui sources"

# apt checked every file against the signed index; unpack in the work folder
# and move the tree into place only when complete.
tmp=$work/get/src
dpkg-source --no-check -x "$dsc" "$tmp" >/dev/null || die "dpkg-source could not unpack $dsc"
[ -f "$tmp/imgui.h" ] && [ -f "$tmp/backends/imgui_impl_opengl3.cpp" ] \
  || die "the unpacked imgui package lacks imgui.h or its backends"
printf '%s\n' "$version" > "$tmp/.vorbel-imgui-version"
rm -rf "$dest"
mv "$tmp" "$dest"
rm -rf "$work/get"
say "sources $version ready in $dest"
