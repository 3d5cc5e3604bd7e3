# shellcheck shell=bash disable=SC2154 # $work and pids are the caller's
# Sourced by the benchmarks: Icecast on a free loopback port, fed tones in real
# time. The caller provides $work (a scratch folder) and the array pids (what
# its clean-up stops).

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_for() { # seconds command...
  local limit=$1; shift
  for _ in $(seq $((limit * 10))); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

# start_icecast SOURCES: sets $port.
start_icecast() {
  local owner=""
  port=$(free_port)
  [ "$(id -u)" -eq 0 ] && owner="<changeowner><user>nobody</user><group>nogroup</group></changeowner>"
  chmod 0777 "$work"
  cat > "$work/icecast.xml" <<XML
<icecast>
  <limits><clients>100</clients><sources>$1</sources><queue-size>524288</queue-size>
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
}

# feed_tone FREQUENCY MOUNT: an MP3 source at 128 kb/s; waits until it is on the air.
feed_tone() {
  ffmpeg -nostdin -loglevel error -re -f lavfi -i "sine=frequency=$1:sample_rate=44100" -ac 2 \
    -c:a libmp3lame -b:a 128k -content_type audio/mpeg -f mp3 \
    "icecast://source:bench@127.0.0.1:$port/$2" >"$work/source-$2.out" 2>&1 &
  pids+=($!)
  local url=http://127.0.0.1:$port/$2
  wait_for 15 bash -c "[ \"\$(curl -s -o /dev/null --max-time 1 -w '%{http_code}' $url)\" = 200 ]" ||
    { echo "$url is not on the air"; cat "$work/source-$2.out"; exit 1; }
}
