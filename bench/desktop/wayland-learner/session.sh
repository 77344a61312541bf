#!/usr/bin/env bash
# session.sh MODE SCALE W H: Xvfb of W*SCALE x H*SCALE, a session bus and the compositor nested
# in it (mutter: Wayland only; gnome: mutter with XWayland; kwin), with a socket "szablony";
# prints the session folder, whose file env holds what the program is started with.
set -u
mode=$1 scale=$2 W=${3:-1280} H=${4:-720}
RT=$(mktemp -d "${TMPDIR:-/tmp}/szablony-learner-XXXXXX"); chmod 700 $RT
echo $RT
PW=$(python3 -c "print(int($W*$scale))") PH=$(python3 -c "print(int($H*$scale))")
fifo=$RT/fifo; mkfifo $fifo
Xvfb -displayfd 3 -screen 0 ${PW}x${PH}x24 -nolisten tcp -noreset 3>$fifo >$RT/xvfb.log 2>&1 & echo $! > $RT/xvfb.pid
read -r -t 10 num < $fifo
echo "XVFB=:$num" > $RT/env
export DISPLAY=:$num XDG_RUNTIME_DIR=$RT
dbus-daemon --session --fork --print-address=1 --print-pid=4 4>$RT/dbus.pid > $RT/dbus.addr
export DBUS_SESSION_BUS_ADDRESS=$(cat $RT/dbus.addr)
echo "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS" >> $RT/env
echo "XDG_RUNTIME_DIR=$RT" >> $RT/env
echo "WAYLAND_DISPLAY=szablony" >> $RT/env
echo "XDG_SESSION_TYPE=wayland" >> $RT/env
case $mode in
 mutter)
   MUTTER_DEBUG_DUMMY_MODE_SPECS=${PW}x${PH} MUTTER_DEBUG_DUMMY_MONITOR_SCALES=$scale \
     setsid mutter --nested --wayland --no-x11 --wayland-display=szablony >$RT/comp.log 2>&1 & echo $! > $RT/comp.pid
   echo "XDG_CURRENT_DESKTOP=GNOME" >> $RT/env ;;
 gnome)
   MUTTER_DEBUG_DUMMY_MODE_SPECS=${PW}x${PH} MUTTER_DEBUG_DUMMY_MONITOR_SCALES=$scale \
     setsid mutter --nested --wayland --wayland-display=szablony >$RT/comp.log 2>&1 & echo $! > $RT/comp.pid
   for i in $(seq 200); do grep -q "Using public X11 display" $RT/comp.log && break; sleep 0.05; done
   d=$(sed -n 's/.*Using public X11 display \([^,]*\),.*/\1/p' $RT/comp.log | head -1)
   echo "DISPLAY=$d" >> $RT/env
   a=$(ls -d $RT/.mutter-Xwaylandauth* 2>/dev/null | head -1); [ -n "$a" ] && echo "XAUTHORITY=$a" >> $RT/env
   echo "XDG_CURRENT_DESKTOP=GNOME" >> $RT/env ;;
 kwin)
   cp /usr/bin/kwin_wayland $RT/kwin_wayland
   setsid $RT/kwin_wayland --x11-display :$num --no-lockscreen --socket szablony --width $W --height $H --scale $scale >$RT/comp.log 2>&1 & echo $! > $RT/comp.pid
   echo "XDG_CURRENT_DESKTOP=KDE" >> $RT/env ;;
esac
for i in $(seq 200); do [ -S $RT/szablony ] && break; sleep 0.05; done
[ -S $RT/szablony ] && echo up || echo DOWN
