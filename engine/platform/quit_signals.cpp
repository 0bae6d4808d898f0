/*
 * Turns SIGINT and SIGTERM into a flag that the program polls.
 */
#include "engine/platform/quit_signals.h"

#include <csignal>

namespace Engine::QuitSignals {

namespace {
volatile std::sig_atomic_t received = 0;

void OnSignal(int) {
    received = 1;
}
}  // namespace

void Install() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    // Restores the default action as the handler is entered, so a repeated signal kills.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool Received() {
    return received != 0;
}

}  // namespace Engine::QuitSignals
