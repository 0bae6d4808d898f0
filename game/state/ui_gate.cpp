/*
 * Holds one borrowed gate pointer; unregistering a gate that has since been replaced changes
 * nothing.
 */
#include "game/state/ui_gate.h"

namespace {
UiGate g_default;
UiGate* g_current = nullptr;
}  // namespace

UiGate& UiGate::Current() { return g_current ? *g_current : g_default; }
void UiGate::Register(UiGate* gate) { g_current = gate; }
void UiGate::Unregister(UiGate* gate) {
    if (g_current == gate) g_current = nullptr;
}
