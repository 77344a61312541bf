#!/usr/bin/env bash
# app.sh SESSION PROGRAM [VARIABLE=VALUE...]: starts the program in the session as ./run does,
# left to choose its platform, with the Wayland client's trace on its standard error.
RT=$1 program=$2; shift 2
[ -z "$(grep ^DISPLAY= $RT/env)" ] && unset DISPLAY
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
env "$@" WAYLAND_DEBUG=client setsid "$program" >$RT/app.out 2>$RT/app.err & echo $! > $RT/app.pid
