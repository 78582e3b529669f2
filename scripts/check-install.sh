#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the installed tree and the .deb of a build folder:
#   scripts/check-install.sh [BUILD_DIR]     (default: build)
# Installs into a temporary prefix and runs the programs from there, validates
# the desktop entry, the AppStream metadata, the MIME package, the man pages and
# the bash completion, then builds the .deb, checks its files and control
# fields, runs lintian on it, checks that its programs are hardened, and
# installs and removes it in a scratch dpkg root.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
src=$PWD

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
app_id=org.quenvor.Quenvor

failures=0
fail() {
  echo "check-install: FAIL: $*" >&2
  failures=$((failures + 1))
}
# A group of checks passes when none of it failed since the previous group.
reported=0
pass() {
  [[ $failures -eq $reported ]] && echo "check-install: ok: $*"
  reported=$failures
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n $version ]] || { echo "check-install: no project version in $build" >&2; exit 1; }
plot_module=$(sed -n 's/^QV_PLOT_MODULE_INSTALL_DIR:INTERNAL=//p' "$build/CMakeCache.txt")/quenvor-plot.so

cmake --install "$build" --prefix "$prefix" >/dev/null

# The window stays up until it is stopped: an early end is a failed start.
# It runs offscreen beside the other checks and is looked at near the end.
QT_QPA_PLATFORM=offscreen timeout 3 "$prefix/bin/quenvor" >"$work/gui.log" 2>&1 &
gui_pid=$!

# The tree: every file the install rules promise, and nothing of the build.
expected=(
  bin/quenvor
  bin/quenvor-cli
  $plot_module
  share/applications/$app_id.desktop
  share/metainfo/$app_id.metainfo.xml
  share/mime/packages/$app_id.xml
  share/icons/hicolor/scalable/apps/$app_id.svg
  share/icons/hicolor/48x48/apps/$app_id.png
  share/icons/hicolor/256x256/apps/$app_id.png
  share/man/man1/quenvor.1.gz
  share/man/man1/quenvor-cli.1.gz
  share/bash-completion/completions/quenvor-cli
  share/doc/quenvor/examples/gauss_sum.SEQ
  share/doc/quenvor/copyright
  share/doc/quenvor/changelog.Debian.gz
)
for f in "${expected[@]}"; do
  [[ -f $prefix/$f ]] || fail "missing $f"
done
for size in 48 256; do
  info=$(file -b "$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
  [[ $info == "PNG image data, $size x $size,"* ]] || fail "icon ${size}px is: $info"
done
for exe in bin/quenvor bin/quenvor-cli "$plot_module"; do
  if readelf -d "$prefix/$exe" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
    fail "$exe keeps a run path into the build folder"
  fi
done
# Qt is the drawing module's, loaded for --plot-image only.
if readelf -d "$prefix/bin/quenvor-cli" | grep -q 'Shared library: \[libQt'; then
  fail "quenvor-cli links Qt: $(readelf -d "$prefix/bin/quenvor-cli" | grep -o 'libQt[^]]*' | tr '\n' ' ')"
fi
# readline is loaded for the interactive session only.
if readelf -d "$prefix/bin/quenvor-cli" | grep -q 'Shared library: \[libreadline'; then
  fail "quenvor-cli links libreadline; it must load it for a terminal session only"
fi
pass "installed tree under a temporary prefix"

# The programs run from the prefix.
out=$("$prefix/bin/quenvor-cli" calc 1+1) || fail "quenvor-cli calc 1+1 exited with $?"
[[ $out == "2.0000E0" ]] || fail "quenvor-cli calc 1+1 printed '$out'"
out=$("$prefix/bin/quenvor-cli" --version)
[[ $out == "quenvor-cli $version" ]] || fail "quenvor-cli --version printed '$out'"
out=$("$prefix/bin/quenvor-cli" run "$prefix/share/doc/quenvor/examples/gauss_sum.SEQ") ||
  fail "the installed sample did not run: $out"
out=$(printf 'a = 6\na*7\n' | "$prefix/bin/quenvor-cli") || fail "quenvor-cli from a pipe exited with $?"
[[ $out == $'6.0000E0\n4.2000E1' ]] || fail "quenvor-cli from a pipe printed '$out'"
# The window's --help and --version need no display.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$prefix/bin/quenvor" --version) ||
  fail "quenvor --version without a display exited with $?"
[[ $out == "quenvor $version" ]] || fail "quenvor --version printed '$out'"
# --plot-image through the installed drawing module.
plot_image_ok() {
  local cli=$1 examples=$2 png=$work/plot-$RANDOM.png info
  "$cli" run "$examples/rc_circuit.SEQ" --plot-image "$png" >/dev/null || return 1
  info=$(file -b "$png")
  [[ $info == "PNG image data, 680 x 396,"* ]]
}
plot_image_ok "$prefix/bin/quenvor-cli" "$prefix/share/doc/quenvor/examples" ||
  fail "quenvor-cli --plot-image from the prefix made no picture"
pass "quenvor-cli calc, --version, run, lines from a pipe and --plot-image; quenvor --version"

# The help manual, when the sources have one: every page of docs/help installed.
if [[ -d $src/docs/help ]]; then
  if diff <(cd "$src/docs/help" && find . -type f | sort) \
    <(cd "$prefix/share/quenvor/help" 2>/dev/null && find . -type f | sort) >"$work/help.diff"; then
    pass "help manual in share/quenvor/help"
  else
    fail "help pages differ from docs/help: $(cat "$work/help.diff")"
  fi
fi

# Desktop entry and AppStream metadata.
desktop=$prefix/share/applications/$app_id.desktop
desktop-file-validate "$desktop" >"$work/dfv.log" 2>&1 || fail "desktop-file-validate: $(cat "$work/dfv.log")"
if grep -q error "$work/dfv.log"; then fail "desktop-file-validate: $(cat "$work/dfv.log")"; fi
for key in 'Name=Quenvor' 'Name\[ja\]=.+' 'Comment\[ja\]=.+' 'Exec=quenvor %f' \
  'Categories=Utility;Calculator;Science;Math;' "Icon=$app_id" 'MimeType=.+'; do
  grep -qxE "$key" "$desktop" || fail "desktop entry lacks $key"
done
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >"$work/as.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/as.log")"
meta=$prefix/share/metainfo/$app_id.metainfo.xml
grep -q "<release version=\"$version\"" "$meta" || fail "metainfo has no release $version"
grep -q '<screenshot type="default">' "$meta" || fail "metainfo has no screenshot"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$meta" ||
  fail "metainfo does not launch $app_id.desktop"
pass "desktop-file-validate and appstreamcli validate --no-net"

# The MIME package compiles, its globs name the file types, and the desktop
# entry offers only types it defines.
mkdir -p "$work/mime/packages"
cp "$prefix/share/mime/packages/$app_id.xml" "$work/mime/packages/"
XDG_DATA_DIRS=$work update-mime-database "$work/mime" >"$work/mime.log" 2>&1 || fail "update-mime-database: $(cat "$work/mime.log")"
if [[ -s $work/mime.log ]]; then fail "update-mime-database: $(cat "$work/mime.log")"; fi
grep -q ':application/x-quenvor-seq:\*\.seq$' "$work/mime/globs2" || fail "no *.seq glob"
grep -q ':application/x-quenvor-par:\*\.par$' "$work/mime/globs2" || fail "no *.par glob"
mimes=$(sed -n 's/^MimeType=//p' "$desktop")
IFS=';' read -ra mime_list <<<"$mimes"
for m in "${mime_list[@]}"; do
  [[ -f $work/mime/${m}.xml ]] || fail "the desktop entry offers $m, which no MIME package defines"
done
pass "shared-mime-info package"

# Both man pages render without a warning, with their exit statuses and examples.
for page in quenvor quenvor-cli; do
  if ! MANWIDTH=80 man --warnings -P cat -l "$prefix/share/man/man1/$page.1.gz" \
    >"$work/$page.txt" 2>"$work/$page.err"; then
    fail "man -l $page: $(cat "$work/$page.err")"
  fi
  if [[ -s $work/$page.err ]]; then fail "man -l $page warns: $(cat "$work/$page.err")"; fi
  for section in NAME SYNOPSIS DESCRIPTION 'EXIT STATUS' EXAMPLES; do
    grep -qx "$section" "$work/$page.txt" || fail "man page $page has no $section"
  done
  grep -q "Quenvor $version" "$work/$page.txt" || fail "man page $page does not name version $version"
done
# The examples of quenvor-cli(1) print what the page says they print.
sed -n '/^EXAMPLES$/,/^$/p' "$work/quenvor-cli.txt" | sed '1d;$d; s/^       //' >"$work/examples.txt"
cmd=""
: >"$work/examples.want"
: >"$work/examples.got"
run_example() {
  [[ -n $cmd ]] || return 0
  echo "\$ $cmd" >>"$work/examples.got"
  (cd "$work" && PATH=$prefix/bin:$PATH bash -c "${cmd//\/usr\/share/$prefix/share}" 2>&1) \
    >>"$work/examples.got" || true
}
while IFS= read -r line; do
  echo "$line" >>"$work/examples.want"
  if [[ $line == '$ '* ]]; then
    run_example
    cmd=${line#\$ }
  fi
done <"$work/examples.txt"
run_example
[[ -s $work/examples.want ]] || fail "no examples in quenvor-cli(1)"
diff "$work/examples.want" "$work/examples.got" >"$work/examples.diff" ||
  fail "quenvor-cli(1) examples differ from their runs: $(cat "$work/examples.diff")"
pass "man -l quenvor.1 and quenvor-cli.1; the examples of quenvor-cli(1)"

# The completion: subcommands, options of a subcommand, settings fields, answers.
completion=$prefix/share/bash-completion/completions/quenvor-cli

# Every subcommand and option that --help lists is in the man page and the completion.
cli=$prefix/bin/quenvor-cli
subs=$("$cli" --help | sed -n '/^Subcommands:/,/^$/p' | sed -n 's/^  \([a-z]\+\) .*/\1/p')
[[ -n $subs ]] || fail "quenvor-cli --help lists no subcommands"
for sub in '' $subs; do
  if [[ -n $sub ]]; then
    grep -qE "^       $sub( |$)" "$work/quenvor-cli.txt" || fail "quenvor-cli(1) does not describe $sub"
    grep -qE "subcommands=\"[^\"]*\b$sub\b" "$completion" || fail "the completion lacks $sub"
  fi
  for opt in $("$cli" $sub --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$opt" "$work/quenvor-cli.txt" || fail "quenvor-cli(1) lacks $sub $opt"
    grep -qF -- "$opt" "$completion" || fail "the completion lacks $sub $opt"
  done
done
complete_words() {
  bash --norc --noprofile -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    _quenvor_cli
    [[ ${#COMPREPLY[@]} -eq 0 ]] || printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@" | sort | tr '\n' ' '
}
check_completion() {
  local want=$1
  shift
  local got
  got=$(complete_words "$@")
  [[ $got == "$want" ]] || fail "completion of '$*' gave '$got', not '$want'"
}
check_completion 'calc expand forming lnsolv run subst ' quenvor-cli ''
check_completion 'calc ' quenvor-cli --json ca
# Words as bash splits them: "--set digit=5" is "--set" "digit" "=" "5".
check_completion 'subst ' quenvor-cli --set digit = 5 su
check_completion '' quenvor-cli --set digit = ''
check_completion '' quenvor-cli --set digit =
check_completion '--copy ' quenvor-cli subst --c
check_completion '' quenvor-cli calc --vars
check_completion 'disp_form= ' quenvor-cli --set disp
check_completion 'path= pbf_siz= plt_add= plt_siz= pn_buf= ' quenvor-cli --set p
check_completion 'no ' quenvor-cli calc --answer n
check_completion '--no-params ' quenvor-cli run --no
check_completion '--no-params ' quenvor-cli --no
check_completion '' quenvor-cli --timeout ''
check_completion 'subst ' quenvor-cli --no-params su
mkdir -p "$work/files/sub"
touch "$work/files/a.SEQ" "$work/files/b.seq" "$work/files/c.txt"
check_completion "$work/files/a.SEQ $work/files/b.seq $work/files/sub " quenvor-cli run "$work/files/"
check_completion "$work/files/a.SEQ $work/files/b.seq $work/files/sub " quenvor-cli --no-params run "$work/files/"
pass "bash completion"

# The .deb: its files are the installed tree, its fields name the runtime.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
deb=$(find "$work/deb" -maxdepth 1 -name 'quenvor_*.deb' | head -n 1)
if [[ -z $deb ]]; then
  fail "cpack made no .deb"
else
  field() { dpkg-deb -f "$deb" "$1"; }
  [[ $(field Package) == quenvor ]] || fail "Package: $(field Package)"
  [[ $(field Version) == "$version-1" ]] || fail "Version: $(field Version)"
  [[ $(field Recommends) == *fonts-noto-cjk* ]] || fail "Recommends: $(field Recommends)"
  depends=$(field Depends)
  dep_names=$(tr ',' '\n' <<<"$depends" | sed -E 's/^ +//; s/[ (].*//')
  for p in qt6-qpa-plugins libqt6svg6 qt6-translations-l10n libqt6widgets6 libreadline8 libgmp10 libgmpxx4ldbl; do
    grep -qx "$p" <<<"$dep_names" || fail "Depends lacks $p: $depends"
  done
  # Every dependency is a real package (all of them are installed where this runs).
  for p in $dep_names; do
    dpkg-query -W "$p" >/dev/null 2>&1 || fail "Depends names $p, which is not a package here"
  done
  # Every Qt library the window and the drawing module link comes from a package in Depends.
  for lib in $(readelf -d "$prefix/bin/quenvor" "$prefix/$plot_module" |
    sed -n 's/.*Shared library: \[\(libQt6.*\)\]/\1/p' | sort -u); do
    owner=$(dpkg-query -S "*/$lib" 2>/dev/null | head -n 1 | cut -d: -f1)
    grep -qx "$owner" <<<"$dep_names" || fail "$lib comes from ${owner:-no package}, not in Depends"
  done
  diff <(cd "$prefix" && find . -type f | sed 's|^\./|./usr/|' | sort) \
    <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort) >"$work/deb.diff" ||
    fail ".deb files differ from the installed tree: $(cat "$work/deb.diff")"
  pass "cpack -G DEB: dpkg-deb -I fields and -c files"

  # Debian's own checks of a package: no error (warnings are shown, not fatal).
  lintian --fail-on error "$deb" >"$work/lintian.log" 2>/dev/null ||
    fail "lintian: $(cat "$work/lintian.log")"
  [[ -s $work/lintian.log ]] && sed 's/^/check-install: lintian: /' "$work/lintian.log"
  pass "lintian"

  # Hardened as Debian builds its packages: lintian names no hardening tag,
  # and the programs and the drawing module are position-independent, with
  # read-only relocations bound at start-up, the stack protector and checked
  # string and memory calls.
  if grep -q 'hardening-' "$work/lintian.log"; then
    fail "lintian: $(grep 'hardening-' "$work/lintian.log")"
  fi
  dpkg-deb -x "$deb" "$work/unpacked"
  for elf in usr/bin/quenvor usr/bin/quenvor-cli "usr/$plot_module"; do
    f=$work/unpacked/$elf
    readelf -hW "$f" | grep -qE 'Type: +DYN' || fail "$elf is not position-independent"
    readelf -lW "$f" | grep -q GNU_RELRO || fail "$elf has no read-only relocations (RELRO)"
    readelf -dW "$f" | grep -qE 'BIND_NOW|FLAGS.* NOW' || fail "$elf is not bound at start-up (BIND_NOW)"
    syms=$(readelf --dyn-syms -W "$f")
    grep -q '__stack_chk_fail' <<<"$syms" || fail "$elf has no stack protector"
    grep -qE '__[a-z0-9_]+_chk(@|$)' <<<"$syms" || fail "$elf calls no checked (fortified) function"
  done
  pass "hardening: PIE, RELRO, BIND_NOW, stack protector, fortified calls"

  # Installs and removes cleanly in a scratch dpkg root (dependencies are those of this machine).
  root=$work/root
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
  touch "$root/var/lib/dpkg/status"
  dpkg_root=(dpkg --root="$root" --force-not-root --log=/dev/null)
  "${dpkg_root[@]}" --force-depends -i "$deb" >"$work/dpkg.log" 2>&1 ||
    fail "dpkg -i: $(cat "$work/dpkg.log")"
  out=$("$root/usr/bin/quenvor-cli" calc 1+1) || true
  [[ $out == "2.0000E0" ]] || fail "quenvor-cli of the .deb printed '$out'"
  plot_image_ok "$root/usr/bin/quenvor-cli" "$root/usr/share/doc/quenvor/examples" ||
    fail "quenvor-cli --plot-image of the .deb made no picture"
  "${dpkg_root[@]}" -r quenvor >"$work/dpkg.log" 2>&1 || fail "dpkg -r: $(cat "$work/dpkg.log")"
  left=$(find "$root" -mindepth 1 -not -path "$root/var*" -not -type d)
  [[ -z $left ]] || fail "files left after dpkg -r: $left"
  pass "dpkg -i and dpkg -r in a scratch root"
fi

rc=0
wait "$gui_pid" || rc=$?
if [[ $rc -ne 124 ]]; then
  fail "the window ended on its own with status $rc: $(cat "$work/gui.log")"
elif grep -qiE 'cannot|could not|failed|error' "$work/gui.log"; then
  fail "the window complained: $(cat "$work/gui.log")"
fi
pass "the window offscreen for 3 seconds"

if [[ $failures -ne 0 ]]; then
  echo "check-install: $failures check(s) failed" >&2
  exit 1
fi
echo "check-install: the installed tree and the .deb are sound"
