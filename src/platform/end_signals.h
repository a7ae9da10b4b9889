// The signals that ask the program to end (SIGINT, SIGTERM, SIGHUP) while it
// holds work worth keeping. The handler only notes the signal; the next wait
// for input (every one goes through this layer) runs the routine the layer
// above registered, in normal code, and then ends the program by the signal.
#pragma once

// Notes the signals from now on (those ignored when the watch begins stay ignored); routine runs at the first poll after one.
void WatchEndingSignals(void (*routine)(int signal));
// Gives the signals back the actions they had before the watch.
void StopWatchingEndingSignals();
// Whether the watch is on.
bool EndingSignalsWatched();
// For the other handlers of these signals: when the watch is on, notes the signal and returns true (the handler leaves it to the watch).
bool DeferEndingSignal(int signal);
// Called by every wait for input: after a noted signal, runs the routine, removes the pending files and ends the program by the signal.
void ActOnEndingSignal();
