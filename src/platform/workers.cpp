#include "platform/workers.h"
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace {

constexpr int32_t MostWorkers = 8;

pthread_mutex_t Lock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t JobReady = PTHREAD_COND_INITIALIZER;
pthread_cond_t JobDone = PTHREAD_COND_INITIALIZER;
int32_t Started = 0;        // worker threads running (thread numbers 1 .. Started)
uint64_t Generation = 0;    // counts the jobs handed out
int32_t Wanted = 0;         // threads the current job runs on
int32_t Running = 0;        // workers that joined it and are still busy with it
bool JobOpen = false;       // workers may still join the current job
void (*Job)(void*, int32_t) = nullptr;
void* JobData = nullptr;
bool ForkHandlerSet = false;
uint64_t BornAt[MostWorkers];  // the job count when each worker was started

void* WorkerMain(void* arg) {
  const int32_t number = (int32_t)(intptr_t)arg;
  pthread_mutex_lock(&Lock);
  uint64_t seen = BornAt[number];
  for (;;) {
    while (Generation == seen) pthread_cond_wait(&JobReady, &Lock);
    seen = Generation;
    // A worker that wakes after the caller has finished its share finds nothing left to take.
    if (number >= Wanted || !JobOpen) continue;
    Running++;
    void (*job)(void*, int32_t) = Job;
    void* data = JobData;
    pthread_mutex_unlock(&Lock);
    job(data, number);
    pthread_mutex_lock(&Lock);
    if (--Running == 0) pthread_cond_signal(&JobDone);
  }
  return nullptr;
}

// A child process made by fork has none of its parent's workers.
void ForgetWorkersInChild() {
  pthread_mutex_init(&Lock, nullptr);
  pthread_cond_init(&JobReady, nullptr);
  pthread_cond_init(&JobDone, nullptr);
  Started = 0;
  Running = 0;
}

// Starts workers until count - 1 run (fewer when a thread cannot be made).
void StartWorkers(int32_t count) {
  if (!ForkHandlerSet) {
    pthread_atfork(nullptr, nullptr, ForgetWorkersInChild);
    ForkHandlerSet = true;
  }
  while (Started < count - 1) {
    BornAt[Started + 1] = Generation;
    pthread_t thread;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    int failed = pthread_create(&thread, &attr, WorkerMain, (void*)(intptr_t)(Started + 1));
    pthread_attr_destroy(&attr);
    if (failed) break;
    Started++;
  }
}

}  // namespace

int32_t WorkerCount() {
  static int32_t count = 0;
  if (count == 0) {
    cpu_set_t set;
    CPU_ZERO(&set);
    int n = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : (int)sysconf(_SC_NPROCESSORS_ONLN);
    count = n < 1 ? 1 : n > MostWorkers ? MostWorkers : n;
  }
  return count;
}

void RunOnWorkers(int32_t count, void (*job)(void* data, int32_t worker), void* data) {
  if (count > WorkerCount()) count = WorkerCount();
  if (count > 1) {
    pthread_mutex_lock(&Lock);
    StartWorkers(count);
    if (count > Started + 1) count = Started + 1;
    pthread_mutex_unlock(&Lock);
  }
  if (count <= 1) {
    job(data, 0);
    return;
  }
  pthread_mutex_lock(&Lock);
  Job = job;
  JobData = data;
  Wanted = count;
  Running = 0;
  JobOpen = true;
  Generation++;
  pthread_cond_broadcast(&JobReady);
  pthread_mutex_unlock(&Lock);
  job(data, 0);
  pthread_mutex_lock(&Lock);
  JobOpen = false;
  while (Running > 0) pthread_cond_wait(&JobDone, &Lock);
  pthread_mutex_unlock(&Lock);
}
