// Worker threads for work that falls into independent pieces. A job runs at
// once on the calling thread and on the workers, each taking pieces until
// none are left; the call returns when all have finished. A worker that wakes
// only after the caller has run out of pieces stays out, so the job must be
// one that any number of threads can share, the caller alone included. The workers are
// started when first needed and wait between jobs. With one processor no
// thread is started: the caller does the whole job alone.
#pragma once
#include <cstdint>

// The number of threads a job can run on: the processors this program may use, 1 to 8.
int32_t WorkerCount();
// Runs job(data, worker) on up to count threads numbered 0 .. count - 1 (0 is the caller; count
// is held to 1 .. WorkerCount()) and returns when every one that took part has returned. The job must not allocate
// through the program's memory wrappers, draw or read input.
void RunOnWorkers(int32_t count, void (*job)(void* data, int32_t worker), void* data);
