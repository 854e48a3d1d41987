// The stop signals: one handler that counts them, and the count.
#include "stop_signal.h"

#include <csignal>
#include <cstring>
#include <initializer_list>

// Written only by the handler, which runs with the other stop signals
// blocked, so that a count is never lost to a nested one.
static volatile sig_atomic_t stop_signals = 0;

static void on_stop_signal(int signal_number) {
    (void)signal_number;
    stop_signals = stop_signals + 1;
}

void stop_signal_catch(void) {
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&action.sa_mask, signal_number);
    }
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal_number, &action, nullptr);
    }
}

unsigned long stop_signal_count(void) {
    return static_cast<unsigned long>(stop_signals);
}
