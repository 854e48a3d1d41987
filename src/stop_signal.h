// The signals that stop a run (SIGINT, SIGTERM, SIGHUP): caught once, counted,
// so that the frame loop and a wait for the lock on LEVELS/ both see them.
#pragma once

// From now on SIGINT, SIGTERM and SIGHUP are counted instead of ending the
// process at once, so that its owner ends the run in order.
void stop_signal_catch(void);

// How many of them came since stop_signal_catch (0 before it: the signals
// then end the process themselves). A wait ends when it changes.
unsigned long stop_signal_count(void);
