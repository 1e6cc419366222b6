#!/usr/bin/env bash
# A throwaway print queue for the tests: a CUPS scheduler of its own, reachable only through a
# socket in a temporary folder, with one PDF printer (cups-pdf) as its default. What is printed
# there lands as a PDF file in a folder of its own, so that a test can read back what it printed.
#   tests/cups_queue.sh start      starts it; prints the export lines (eval them) for
#                                  VELMORA_TEST_CUPS_SERVER (the socket: the printing test points
#                                  CUPS_SERVER there, other tests see the machine's printers),
#                                  VELMORA_TEST_PRINTER (the printer) and VELMORA_TEST_PRINT_OUT
#                                  (the folder of the printed files)
#   tests/cups_queue.sh stop DIR   stops it and removes its folder and its printer's settings
#
# cups-pdf reads the settings of a printer from /etc/cups/cups-pdf-<printer>.conf (the folder is
# built into it), so the printer gets a name of its own there for as long as the queue runs; each
# job becomes its own file, job_<n>-<title>.pdf. Needs root (cups-pdf runs as root only) and the
# packages cups, cups-client and printer-driver-cups-pdf. VELMORA_CUPS_LOGLEVEL=debug makes the
# scheduler log each job in DIR/log.
set -euo pipefail

cupsd=/usr/sbin/cupsd
backend=/usr/lib/cups/backend/cups-pdf
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
settings_dir=/etc/cups

stop_queue() {
  local dir=$1 pid queue
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    # Only the scheduler of this queue, never a process that got its number since.
    if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF "$dir/etc/cupsd.conf" \
        && kill "$pid" 2>/dev/null; then
      for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
    fi
  fi
  if [ -f "$dir/queue" ]; then
    queue=$(cat "$dir/queue")
    case $queue in velmora-test-*) rm -f "$settings_dir/cups-pdf-$queue.conf" ;; esac
  fi
  rm -rf "$dir"
}

case "${1:-}" in
start)
  [ "$(id -u)" -eq 0 ] || { echo "the test print queue needs root (cups-pdf prints as root only)" >&2; exit 1; }
  for f in "$cupsd" "$backend" "$ppd" /usr/sbin/lpadmin /usr/bin/lpstat; do
    [ -e "$f" ] || { echo "$f not found (install cups, cups-client and printer-driver-cups-pdf)" >&2; exit 1; }
  done
  # A run that was killed left its printer's settings behind: its folder is gone.
  for stale in "$settings_dir"/cups-pdf-velmora-test-*.conf; do
    [ -e "$stale" ] || continue
    grep -q "^Out /tmp/velmora-cups\.[A-Za-z0-9]*/out$" "$stale" || continue
    [ -d "$(sed -n 's#^Out \(.*\)/out$#\1#p' "$stale")" ] || rm -f "$stale"
  done
  dir=$(mktemp -d /tmp/velmora-cups.XXXXXX)
  trap 'stop_queue "$dir"' ERR
  # The scheduler's helpers run as lp and must reach their files.
  chmod 755 "$dir"
  mkdir -p "$dir/etc/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/run" "$dir/log" "$dir/out" "$dir/pdf-spool"
  queue=velmora-test-$$  # printer names ignore case; a process id is unique while it runs
  echo "$queue" >"$dir/queue"
  socket=$dir/cups.sock

  cat >"$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/run
DataDir /usr/share/cups
ServerBin /usr/lib/cups
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
SystemGroup root
User lp
Group lp
EOF
  cat >"$dir/etc/cupsd.conf" <<EOF
LogLevel ${VELMORA_CUPS_LOGLEVEL:-warn}
Listen $socket
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
DefaultAuthType None
ErrorPolicy abort-job
PreserveJobHistory No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  cat >"$settings_dir/cups-pdf-$queue.conf" <<EOF
Out $dir/out
AnonDirName $dir/out
Spool $dir/pdf-spool
Log $dir/log
GSTmp $dir/pdf-spool
Label 1
LogType 3
EOF

  setsid "$cupsd" -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
    </dev/null >"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/cupsd.pid"
  running=0
  for _ in $(seq 1 100); do
    if lpstat -h "$socket" -r 2>/dev/null | grep -q 'is running'; then running=1; break; fi
    kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null || break
    sleep 0.1
  done
  if [ $running = 0 ]; then
    cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
    echo "the test print scheduler did not start" >&2
    stop_queue "$dir"
    exit 1
  fi
  # cups-pdf takes PostScript and makes the PDF with Ghostscript. The PostScript that the
  # default converters make from a PDF keeps how the text looks but none of what it says, and
  # the tests read the text back: after Cairo's conversion most of it can be read.
  if ! { lpadmin -h "$socket" -p "$queue" -E -v "cups-pdf:/$queue" -P "$ppd" \
           -o pdftops-renderer-default=pdftocairo \
         && lpadmin -h "$socket" -d "$queue"; } >"$dir/log/lpadmin.out" 2>&1; then
    cat "$dir/log/lpadmin.out" "$dir/log/error_log" >&2 2>/dev/null || true
    echo "the test printer could not be set up" >&2
    stop_queue "$dir"
    exit 1
  fi
  echo "export VELMORA_TEST_CUPS_SERVER=$socket"
  echo "export VELMORA_TEST_PRINTER=$queue"
  echo "export VELMORA_TEST_PRINT_OUT=$dir/out"
  echo "export VELMORA_TEST_CUPSDIR=$dir"
  ;;
stop)
  dir=${2:?usage: cups_queue.sh stop DIR}
  case $dir in /tmp/velmora-cups.*) ;; *) echo "not a test print queue: $dir" >&2; exit 2 ;; esac
  stop_queue "$dir"
  ;;
*)
  echo "usage: $0 start | stop DIR" >&2
  exit 2
  ;;
esac
