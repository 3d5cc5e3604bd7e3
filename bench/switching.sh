#!/usr/bin/env bash
# Memory while switching stations: Sondik's media-player factory (the mpv
# plugin, null audio output) switches between four loopback MP3 streams,
# one player at a time, as the radio player does when the user clicks one
# station after another.
#
#   bench/switching.sh [--build DIR] [--untuned] [SWITCHES PER_SECOND]...
#
# Runs 40 switches at 1 a second and 300 at 10 a second unless told other
# pairs; prints anonymous memory, RSS and threads after 10 switches, after
# the last and 5 s later. --untuned measures without the program's malloc
# tuning.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$here/../build
runs=()
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift ;;
    --untuned) export SONDIK_BENCH_UNTUNED=1 ;;
    [0-9]*) runs+=("$1 $2"); shift ;;
    *) echo "usage: $0 [--build DIR] [--untuned] [SWITCHES PER_SECOND]..." >&2; exit 2 ;;
  esac
  shift
done
[ ${#runs[@]} -eq 0 ] && runs=("40 1" "300 10")
build=$(cd "$build" && pwd)

cmake --build "$build" --target bench_switching sondikmpv >/dev/null
switching=$build/bench/bench_switching

work=$(mktemp -d /tmp/sondik-switching.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_for() { # seconds command...
  local limit=$1; shift
  for _ in $(seq $((limit * 10))); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

# --- Icecast on loopback with four mounts, each fed a tone in real time
port=$(free_port)
owner=""
[ "$(id -u)" -eq 0 ] && owner="<changeowner><user>nobody</user><group>nogroup</group></changeowner>"
chmod 0777 "$work"
cat > "$work/icecast.xml" <<XML
<icecast>
  <limits><clients>100</clients><sources>4</sources><queue-size>524288</queue-size>
    <client-timeout>30</client-timeout><header-timeout>15</header-timeout>
    <source-timeout>10</source-timeout><burst-on-connect>1</burst-on-connect>
    <burst-size>65535</burst-size></limits>
  <authentication><source-password>bench</source-password>
    <admin-user>admin</admin-user><admin-password>bench</admin-password></authentication>
  <hostname>127.0.0.1</hostname>
  <listen-socket><port>$port</port><bind-address>127.0.0.1</bind-address></listen-socket>
  <paths><basedir>/usr/share/icecast2</basedir><logdir>$work</logdir>
    <webroot>/usr/share/icecast2/web</webroot><adminroot>/usr/share/icecast2/admin</adminroot></paths>
  <logging><accesslog>access.log</accesslog><errorlog>error.log</errorlog><loglevel>2</loglevel></logging>
  <security><chroot>0</chroot>$owner</security>
</icecast>
XML
icecast2 -c "$work/icecast.xml" >"$work/icecast.out" 2>&1 &
pids+=($!)
wait_for 10 bash -c "exec 3<>/dev/tcp/127.0.0.1/$port" || { echo "icecast2 did not start"; exit 1; }
urls=()
for tone in 330 440 550 660; do
  ffmpeg -nostdin -loglevel error -re -f lavfi -i sine=frequency=$tone:sample_rate=44100 -ac 2 \
    -c:a libmp3lame -b:a 128k -content_type audio/mpeg -f mp3 \
    "icecast://source:bench@127.0.0.1:$port/tone$tone.mp3" >"$work/source$tone.out" 2>&1 &
  pids+=($!)
  urls+=("http://127.0.0.1:$port/tone$tone.mp3")
done
on_air() { [ "$(curl -s -o /dev/null --max-time 1 -w '%{http_code}' "$1")" = 200 ]; }
for u in "${urls[@]}"; do
  wait_for 15 on_air "$u" || { echo "$u is not on the air"; exit 1; }
done

echo "Switching between ${#urls[@]} loopback streams$([ -n "${SONDIK_BENCH_UNTUNED:-}" ] && echo ", without the malloc tuning")"
for run in "${runs[@]}"; do
  set -- $run
  echo "$1 switches at $2 a second:"
  SONDIK_AUDIO_OUTPUT=null "$switching" "$1" "$2" "${urls[@]}" | sed 's/^/  /'
done
