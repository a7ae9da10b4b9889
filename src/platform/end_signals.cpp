/*
 * A signal is handled in two stages: a handler or DeferEndingSignal stores its number in
 * NotedSignal, and ActOnEndingSignal later does the real work in normal code. WatchEndingSignals
 * saves the earlier actions for StopWatchingEndingSignals to restore. One number is kept, so a
 * later signal replaces an earlier one.
 */
#include "platform/end_signals.h"
#include <signal.h>
#include <unistd.h>
#include <cstdlib>
#include <iterator>
#include "platform/pending_files.h"

namespace {

constexpr int WatchedSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction SavedActions[std::size(WatchedSignals)];
bool Replaced[std::size(WatchedSignals)];
volatile sig_atomic_t NotedSignal = 0;
bool Watching = false;
bool Acting = false;
void (*Routine)(int) = nullptr;

// The handler: nothing but a note, so that no lock or heap is touched here.
void NoteSignal(int sig) { NotedSignal = sig; }

}  // namespace

void WatchEndingSignals(void (*routine)(int signal)) {
  // A repeated call only swaps the routine; saving again would record NoteSignal as the earlier
  // action.
  Routine = routine;
  if (Watching) return;
  for (size_t i = 0; i < std::size(WatchedSignals); i++) {
    Replaced[i] = false;
    if (sigaction(WatchedSignals[i], nullptr, &SavedActions[i]) != 0 || SavedActions[i].sa_handler == SIG_IGN) continue;
    struct sigaction sa = {};
    sa.sa_handler = NoteSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    Replaced[i] = sigaction(WatchedSignals[i], &sa, nullptr) == 0;
  }
  Watching = true;
}

void StopWatchingEndingSignals() {
  if (!Watching) return;
  for (size_t i = 0; i < std::size(WatchedSignals); i++)
    if (Replaced[i]) sigaction(WatchedSignals[i], &SavedActions[i], nullptr);
  Watching = false;
  NotedSignal = 0;
}

bool EndingSignalsWatched() { return Watching; }

bool DeferEndingSignal(int signal) {
  if (!Watching) return false;
  NotedSignal = signal;
  return true;
}

void ActOnEndingSignal() {
  if (NotedSignal == 0 || !Watching || Acting) return;
  // Stays set, so a poll made inside the routine returns at once instead of starting the ending
  // again.
  Acting = true;
  int sig = NotedSignal;
  // The routine may wait for nothing and is not interrupted: further signals are only noted.
  if (Routine) Routine(sig);
  DiscardPendingFiles();
  fflush(nullptr);
  struct sigaction sa = {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
  // A blocked signal would stay pending after raise; the exit status, 130 for SIGINT (2), is the
  // fallback if raise returns.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);
}
