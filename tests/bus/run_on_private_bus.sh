#!/bin/bash
# Runs a test program inside a private session bus; 77 (skipped) when no bus can be started.
if ! command -v dbus-run-session >/dev/null || ! dbus-run-session -- true 2>/dev/null; then
  echo "dbus-run-session cannot start a session bus: skipped"
  exit 77
fi
exec dbus-run-session -- "$@"
