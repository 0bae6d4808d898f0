# Shared by the window tests: starts a private Xvfb and points DISPLAY at it. Exits 77 (skip)
# when no X server can be started.
#   start_xvfb        leaks are checked, the driver's own suppressed (slow: softpipe)
#   start_xvfb fast   no leak check, so Mesa's fast rasteriser can run (llvmpipe): for tests
#                     that draw many frames; the others keep the leak check of window runs
start_xvfb() {
    local mode="${1:-}"
    if ! command -v Xvfb >/dev/null; then
        echo "SKIP: Xvfb is not installed (scripts/bootstrap installs it)"
        exit 77
    fi
    local n
    for n in $(seq $((100 + $$ % 300)) $((140 + $$ % 300))); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1280x1100x24 -nolisten tcp >/dev/null 2>&1 &
        XVFB_PID=$!
        for _ in $(seq 50); do
            [ -e "/tmp/.X11-unix/X$n" ] && break
            kill -0 "$XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
        if [ -e "/tmp/.X11-unix/X$n" ]; then
            export DISPLAY=":$n"
            trap 'kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null' EXIT
            # Mesa's software rasteriser. softpipe rather than llvmpipe: the sanitizers' full
            # stack unwinding (needed to attribute driver leaks) deadlocks in llvmpipe's JIT.
            export LIBGL_ALWAYS_SOFTWARE=1
            if [ "$mode" = fast ]; then
                export GALLIUM_DRIVER=llvmpipe
                export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
                return 0
            fi
            export GALLIUM_DRIVER="${GALLIUM_DRIVER:-softpipe}"
            export LSAN_OPTIONS="suppressions=$(dirname "${BASH_SOURCE[0]}")/window_lsan.supp"
            export ASAN_OPTIONS="fast_unwind_on_malloc=0:${ASAN_OPTIONS:-}"
            return 0
        fi
        kill "$XVFB_PID" 2>/dev/null
    done
    echo "SKIP: Xvfb could not start"
    exit 77
}

# The window test's folder for its files ($out), removed with the X server when the test ends.
window_test_folder() {
    out="$(mktemp -d)"
    trap 'rm -rf "$out"; kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null' EXIT
}
fail() { echo "FAIL: $*"; exit 1; }
