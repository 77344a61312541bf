#!/usr/bin/env bash
# stop.sh SESSION: ends what session.sh and app.sh started there, and removes the folder.
RT=$1
for f in app comp; do [ -f $RT/$f.pid ] && { kill -- -$(cat $RT/$f.pid) 2>/dev/null; kill $(cat $RT/$f.pid) 2>/dev/null; }; done
sleep 0.5
for f in dbus xvfb; do [ -f $RT/$f.pid ] && kill $(cat $RT/$f.pid) 2>/dev/null; done
rm -rf "$RT"
