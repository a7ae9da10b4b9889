// The worker threads: a job shared by the caller and the workers is done
// exactly once piece by piece, one thread alone does it all, and a child
// process made by fork starts workers of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <thread>
#include <vector>
#include "platform/workers.h"

namespace {

struct Pieces {
  std::atomic<int32_t> next{0};
  std::atomic<int32_t> done[4096];
  std::atomic<int32_t> threadsSeen{0};
  std::atomic<int32_t> highestWorker{-1};
};

void TakePieces(void* data, int32_t worker) {
  Pieces* p = (Pieces*)data;
  p->threadsSeen++;
  int32_t seen = p->highestWorker.load();
  while (worker > seen && !p->highestWorker.compare_exchange_weak(seen, worker)) {
  }
  for (;;) {
    int32_t i = p->next.fetch_add(1);
    if (i >= 4096) return;
    p->done[i]++;
  }
}

// Runs the job and expects every piece done once by at most count threads.
void ExpectEveryPieceOnce(int32_t count) {
  Pieces p;
  for (auto& d : p.done) d = 0;
  RunOnWorkers(count, TakePieces, &p);
  for (int i = 0; i < 4096; i++) ASSERT_EQ(p.done[i].load(), 1) << i;
  EXPECT_GE(p.threadsSeen.load(), 1);
  EXPECT_LE(p.threadsSeen.load(), std::max(1, std::min(count, WorkerCount())));
  EXPECT_LT(p.highestWorker.load(), std::max(1, count));
}

TEST(Workers, EveryPieceIsDoneOnceWhateverTheThreadCount) {
  EXPECT_GE(WorkerCount(), 1);
  EXPECT_LE(WorkerCount(), 8);
  for (int32_t count : {1, 0, 2, WorkerCount(), 100})
    for (int round = 0; round < 20; round++) ExpectEveryPieceOnce(count);
}

TEST(Workers, OneThreadRunsTheJobOnTheCaller) {
  std::thread::id caller = std::this_thread::get_id(), ran;
  struct Data {
    std::thread::id* ran;
  } data{&ran};
  RunOnWorkers(1, [](void* d, int32_t worker) { *((Data*)d)->ran = std::this_thread::get_id(); }, &data);
  EXPECT_EQ(ran, caller);
}

TEST(Workers, AForkedChildHasWorkersOfItsOwn) {
  ExpectEveryPieceOnce(WorkerCount());  // the parent's workers are running
  pid_t pid = fork();
  if (pid == 0) {
    Pieces p;
    for (auto& d : p.done) d = 0;
    RunOnWorkers(WorkerCount(), TakePieces, &p);
    for (int i = 0; i < 4096; i++)
      if (p.done[i].load() != 1) _exit(1);
    _exit(0);
  }
  int status = -1;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
