# Sourced by the measuring scripts: start_private_display <work folder> <screen> starts an Xvfb
# of its own on the first free display with that screen (1920x1080x24), makes it the display of
# what the script starts next, with none of the session's Qt settings, and sets `server` to its
# process, for the script's clean-up to end.
start_private_display() {
  local work=$1 screen=$2
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  server=$!
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
  [[ -s $work/display ]] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI \
        QT_SCALE_FACTOR_ROUNDING_POLICY XDG_SESSION_TYPE
  export DISPLAY=:$(head -n1 "$work/display")
  if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
  fi
}
