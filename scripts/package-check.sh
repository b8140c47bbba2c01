#!/usr/bin/env bash
# Makes the Debian package, installs it with apt-get from the file, runs the
# installed commands from /usr/bin, validates the widget's and the main
# application's desktop entries and AppStream metadata and the systemd user
# unit and checks that they and the icons are named by the application ids,
# checks the manual page and the bash completion, then purges the package and
# checks that nothing it installed is left. Needs root (or sudo) and a machine
# without the package installed.
set -euo pipefail
cd "$(dirname "$0")/.."

name=tavrin-widget
if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed'; then
  echo "package-check: $name is installed already; remove it first (apt-get purge $name)" >&2
  exit 2
fi
scripts/setup.sh build package test
deb=$(scripts/package.sh | tail -1)

if [[ $(id -u) -ne 0 ]]; then sudo=sudo; else sudo=; fi
work=$(mktemp -d)
installed=
serve_pid=
cleanup() {
  [[ -z $serve_pid ]] || kill "$serve_pid" 2>/dev/null || true
  [[ -z $installed ]] || $sudo apt-get purge -y -qq "$name" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "package-check: $*" >&2
  exit 1
}
apt_quietly() {
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get $* failed"; }
}

# Every path the package holds, and which of them were there before it.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^/*$' | sort >"$work/paths"
while read -r path; do
  [[ -e $path || -L $path ]] && echo "$path"
done <"$work/paths" >"$work/present-before"

installed=yes
apt_quietly install --no-install-recommends "$deb"
echo "package-check: installed $(basename "$deb")"

# The installed command, from /usr/bin.
command=/usr/bin/$name
version=$("$command" --version | head -1)
[[ $version == "$name "* ]] || fail "$command --version printed \"$version\""
container=$work/container
mkdir -p "$container"
valid_until=$(date -u -d '+1 day' +%Y-%m-%dT%H:%M:%SZ)
sed -E 's/("validUntil": *")[^"]*"/\1'"$valid_until"'"/' data/example-snapshot.json >"$container/widget-snapshot.json"
(cd "$work" && "$command" render --family medium --scale 2 --container "$container" --out medium.png)
picture=$(file -b "$work/medium.png")
[[ $picture == "PNG image data, 728 x 340"* ]] || fail "render from $command wrote: $picture"
echo "package-check: $version; render drew $picture"
# The main application, from /usr/bin: a habit added there is published for
# the widget, in a data directory and a container of the check's own.
XDG_DATA_HOME=$work/data /usr/bin/tavrin add "Package check" --container "$work/app-container" >/dev/null ||
  fail "/usr/bin/tavrin add failed"
[[ $(stat -c %a "$work/data/tavrin/habits.sqlite3") == 600 ]] || fail "the habit database is not private"
"$command" check "$work/app-container/widget-snapshot.json" >/dev/null ||
  fail "the snapshot /usr/bin/tavrin published does not pass check"
echo "package-check: /usr/bin/tavrin added a habit and published it"
# Its window's program loads with every library it links, and says why it
# cannot open without a display.
status=0
DISPLAY= WAYLAND_DISPLAY= /usr/bin/tavrin open >"$work/open.log" 2>&1 || status=$?
[[ $status == 2 ]] && grep -q 'cannot open the display' "$work/open.log" ||
  { cat "$work/open.log" >&2; fail "/usr/bin/tavrin open without a display exited $status"; }
for program in /usr/lib/$name/bin/$name /usr/lib/$name/bin/tavrin /usr/lib/$name/libexec/$name-ui \
  /usr/lib/$name/libexec/$name-host /usr/lib/$name/libexec/tavrin-window; do
  kind=$(file -b "$program")
  [[ $kind == *", stripped"* ]] || fail "$program is not stripped: $kind"
done

# The desktop entry, the metadata, the manual page and the completion. The
# metadata's file is named by the application id, and so is everything else
# the desktop knows the widget by.
metainfo=$(dpkg -L "$name" | grep '^/usr/share/metainfo/.*\.Widget\.metainfo\.xml$') ||
  fail "no widget metainfo installed"
id=$(basename "$metainfo" .metainfo.xml)
entry=/usr/share/applications/$id.desktop
desktop-file-validate "$entry" || fail "$entry is not a valid desktop entry"
grep -q "^Exec=\"$command\" host" "$entry" || fail "$entry does not start $command"
for key in Icon StartupWMClass; do
  grep -qx "$key=$id" "$entry" || fail "$entry does not say $key=$id"
done
# The metadata of the application with the id $2, in the file $1: an error
# or a warning fails, hints may stay; it launches the entry named by the id,
# and the icon of that name is installed.
check_metainfo() {
  appstreamcli validate --pedantic --no-net "$1" >"$work/appstream.log" ||
    { cat "$work/appstream.log" >&2; fail "$1 does not validate"; }
  ! grep -E '^[EW]: ' "$work/appstream.log" || fail "$1 has errors or warnings"
  grep -qF "<launchable type=\"desktop-id\">$2.desktop</launchable>" "$1" || fail "$1 does not launch $2.desktop"
  [[ -f /usr/share/icons/hicolor/scalable/apps/$2.svg ]] || fail "the icon is not installed as $2.svg"
}
check_metainfo "$metainfo" "$id"
# The main application's entry, named by its bundle id (the widget's id
# without ".Widget"): the handler of tavrin:, which GIO finds through the
# cache the desktop database's trigger wrote.
app_id=${id%.Widget}
app_entry=/usr/share/applications/$app_id.desktop
desktop-file-validate "$app_entry" || fail "$app_entry is not a valid desktop entry"
grep -qxF 'Exec="/usr/bin/tavrin" open %u' "$app_entry" || fail "$app_entry does not run /usr/bin/tavrin open"
grep -qx 'MimeType=x-scheme-handler/tavrin;' "$app_entry" || fail "$app_entry does not handle tavrin:"
for key in Icon StartupWMClass; do
  grep -qx "$key=$app_id" "$app_entry" || fail "$app_entry does not say $key=$app_id"
done
handler=$(XDG_DATA_HOME=$work/no-data XDG_CONFIG_HOME=$work/no-config gio mime x-scheme-handler/tavrin 2>&1 || true)
[[ $handler == *"$app_id.desktop"* ]] || fail "GIO does not resolve tavrin: to $app_id.desktop: $handler"
check_metainfo "/usr/share/metainfo/$app_id.metainfo.xml" "$app_id"
# The user unit, verified as an instance by a user manager of the check's own.
unit=/usr/lib/systemd/user/$id@.service
grep -qxF "ExecStart=\"$command\" host --family %i" "$unit" || fail "$unit does not start $command"
mkdir -m 700 "$work/runtime"
cp "$unit" "$work/$id@medium.service"
XDG_RUNTIME_DIR=$work/runtime systemd-analyze --user --man=no verify "$work/$id@medium.service" ||
  fail "$unit does not verify"
# The main application's service: its autostart entry and its user unit, both
# named by the application's id, the widget's id less ".Widget".
app_id=${id%.Widget}
service_entry=/etc/xdg/autostart/$app_id.Service.desktop
desktop-file-validate "$service_entry" || fail "$service_entry is not a valid desktop entry"
grep -qx 'Exec="/usr/bin/tavrin" serve' "$service_entry" || fail "$service_entry does not start /usr/bin/tavrin serve"
dpkg-query --showformat='${Conffiles}' --show "$name" | grep -q " $service_entry " ||
  fail "$service_entry is not a configuration file of the package"
service_unit=/usr/lib/systemd/user/$app_id.service
grep -qx 'ExecStart="/usr/bin/tavrin" serve' "$service_unit" || fail "$service_unit does not start /usr/bin/tavrin serve"
XDG_RUNTIME_DIR=$work/runtime systemd-analyze --user --man=no verify "$service_unit" ||
  fail "$service_unit does not verify"
# The installed service itself, as a login starts it: no options, in a home of
# its own. A press parked by the widget's command in the default container is
# applied and published again; a second start exits 0; SIGTERM stops it.
serve_home=$work/serve-home
mkdir -m 700 "$serve_home"
served=(env -i PATH=/usr/bin:/bin HOME="$serve_home" TZ=UTC XDG_RUNTIME_DIR="$work/runtime"
  DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus)
"${served[@]}" /usr/bin/tavrin add "Served" >/dev/null || fail "/usr/bin/tavrin add failed in $serve_home"
habit=$("${served[@]}" /usr/bin/tavrin list | awk '{ print $1; exit }')
# env executes the service in its own process, so that $! is the service.
"${served[@]}" /usr/bin/tavrin serve >"$work/serve.log" 2>&1 &
serve_pid=$!
lock=$serve_home/.local/share/tavrin/serve.lock
for _ in $(seq 100); do
  [[ -e $lock ]] && ! flock -n "$lock" true && break
  sleep 0.05
done
flock -n "$lock" true && fail "tavrin serve took no lock: $(cat "$work/serve.log")"
second=$("${served[@]}" timeout 10 /usr/bin/tavrin serve) || fail "a second tavrin serve exited $?"
[[ $second == *"already running"* ]] || fail "a second tavrin serve said: $second"
day=$("${served[@]}" /usr/bin/tavrin-widget check | sed -nE 's/^day (-?[0-9]+),.*/\1/p')
[[ -n $day ]] || fail "tavrin serve published no snapshot"
"${served[@]}" /usr/bin/tavrin-widget press --habit "$habit" --day "$day" || fail "tavrin-widget press failed"
parked=$(date +%s%N)
for _ in $(seq 200); do
  [[ $("${served[@]}" /usr/bin/tavrin-widget pending --json) == "[]" ]] && break
  sleep 0.01
done
applied_ms=$((($(date +%s%N) - parked) / 1000000))
[[ $("${served[@]}" /usr/bin/tavrin-widget pending --json) == "[]" ]] || fail "tavrin serve left the press parked"
today=$("${served[@]}" /usr/bin/tavrin today | head -1)
[[ $today == "Day $day: 1 of 1 done" ]] || fail "after the press, tavrin today says: $today"
snapshot=$(find "$serve_home/.local/share" -mindepth 2 -maxdepth 2 -name widget-snapshot.json)
grep -q '^  "done": 1,' "$snapshot" || fail "the snapshot $snapshot does not show the press"
kill -TERM "$serve_pid"
wait "$serve_pid" || fail "tavrin serve exited $? on SIGTERM: $(cat "$work/serve.log")"
serve_pid=
echo "package-check: tavrin serve applied a parked press (seen within ${applied_ms} ms) and published it"
# The GNOME Shell extension starts the installed command; its zip files beside it.
extension=/usr/share/gnome-shell/extensions/desktop-widget@tavrin.app
grep -qF "\"host-program\": \"$command\"" "$extension/metadata.json" ||
  fail "$extension/metadata.json does not start $command"
grep -q '^function init()' "$extension/extension.js" || fail "$extension/extension.js is not the script form"
# Under pipefail, `producer | grep -q` fails whenever grep's early exit cuts
# the producer off with SIGPIPE; `grep -c` reads its input whole.
for form in script module; do
  unzip -l "/usr/share/$name/desktop-widget@tavrin.app.$form.shell-extension.zip" | grep -c ' extension.js$' >/dev/null ||
    fail "the $form form's zip file lacks extension.js"
done
manual=/usr/share/man/man1/$name.1.gz
zcat "$manual" | grep -c '^\.SS render' >/dev/null || fail "$manual does not describe render"
completion=/usr/share/bash-completion/completions/$name
# shellcheck disable=SC2016
completed=$(bash -c 'source "$1"; COMP_WORDS=(tavrin-widget render --fam); COMP_CWORD=2; _tavrin_widget
                     echo "${COMPREPLY[*]}"; COMP_WORDS=(tavrin-widget render --family ""); COMP_CWORD=3
                     _tavrin_widget; echo "${COMPREPLY[*]}"' - "$completion")
[[ $completed == $'--family\nsmall medium large' ]] || fail "$completion completed: $completed"
# The main application's manual page and completion, made the same way.
for command in serve edit history timer export import; do
  zcat /usr/share/man/man1/tavrin.1.gz | grep -c "^\.SS $command\$" >/dev/null || fail "tavrin's manual page does not describe $command"
done
# shellcheck disable=SC2016
completed=$(bash -c 'source "$1"; COMP_WORDS=(tavrin add --ki); COMP_CWORD=2; _tavrin; echo "${COMPREPLY[*]}"' \
  - /usr/share/bash-completion/completions/tavrin)
[[ $completed == --kind ]] || fail "tavrin's completion completed: $completed"
# shellcheck disable=SC2016
completed=$(bash -c 'source "$1"; COMP_WORDS=(tavrin timer ""); COMP_CWORD=2; _tavrin; echo "${COMPREPLY[*]}"
                     COMP_WORDS=(tavrin import --re); COMP_CWORD=2; _tavrin; echo "${COMPREPLY[*]}"' \
  - /usr/share/bash-completion/completions/tavrin)
[[ $completed == $'start stop\n--replace' ]] || fail "tavrin's completion completed: $completed"
# The contract for a main application, as in the sources, and the manual page naming it.
for source in docs/integration.md docs/widget-snapshot.schema.json examples/habit_app.py; do
  document=/usr/share/doc/$name/${source#docs/}
  cmp -s "$source" "$document" || fail "$document is not installed as $source"
done
# roff writes the path's hyphens as \-.
zcat "$manual" | grep -cF '/usr/share/doc/tavrin\-widget/integration.md' >/dev/null || fail "$manual does not name integration.md"
echo "package-check: the desktop entries, the metadata, the user unit, the shell extension, the manual page, the completion and the contract are in place"

apt_quietly purge "$name"
installed=
# A directory that a dependency installed with it also uses stays, owned by that.
left=$(comm -23 "$work/paths" "$work/present-before" | while read -r path; do
  if [[ -e $path || -L $path ]] && ! dpkg-query -S "$path" >/dev/null 2>&1; then echo "  $path"; fi
done)
[[ -z $left ]] || fail "purging $name left behind:"$'\n'"$left"
echo "package-check: purged; nothing of $name is left"
