// The seg lists, the partition of a list at its node line and the
// sub-sectors.
#include "level/nodes.h"
#include "level/nodes_side.h"
#include "screen/graphics.h"
#include "level/level.h"
#include "level/swap.h"
#include "level/geometry.h"
#include "base/memory.h"
#include "base/fatal.h"
#include "platform/clock.h"

Segment* SegList = nullptr;
Segment* SegListTail = nullptr;
int16_t SegCount = 0;
SSector* SSectorList = nullptr;
SSector* SSectorListTail = nullptr;
int16_t SSectorCount = 0;
Node* NodeTree = nullptr;
int16_t NodeCount = 0;
Segment* LastNodeLine = nullptr;
int16_t StartVertexCount = 0;
bool NodeBuilderOverflow = false;
bool NodeBuilderStopped = false;
bool NodeBuilderShortOfMemory = false;

// Segs that exist (the initial ones and every split piece), to stop before the 32,768th.
static int32_t SegsMade = 0;

// A small block for the builder's lists; when there is no room the node line chooser's scratch
// space (which it makes again, or does without) is given back first.
static void* BuilderBlock(size_t size) {
  void* block = AllocBlockOrNull(size);
  if (block == nullptr) {
    ReleaseNodeChoiceScratch();
    block = AllocBlockOrNull(size);
  }
  return block;
}

// Segs are carved in the order they are made from blocks of SegsPerBlock, so that walking a
// list reads memory mostly in order; a freed seg waits for reuse, and when none is left in use
// the blocks are given back.
constexpr int32_t SegsPerBlock = (4096 - sizeof(void*)) / sizeof(Segment);
struct SegBlock {
  SegBlock* next;
  Segment segs[SegsPerBlock];
};
static SegBlock* SegBlocks;     // the newest first
static int32_t SegBlockUsed;    // segs carved from the newest
static Segment* FreeSegs;       // freed segs, linked through next
static int32_t SegsInUse;

Segment* NewSegment() {
  Segment* seg = FreeSegs;
  if (seg != nullptr) {
    FreeSegs = seg->next;
  } else {
    if (SegBlocks == nullptr || SegBlockUsed == SegsPerBlock) {
      SegBlock* block = (SegBlock*)BuilderBlock(sizeof(SegBlock));
      if (block == nullptr) {
        NodeBuilderShortOfMemory = true;
        return nullptr;
      }
      block->next = SegBlocks;
      SegBlocks = block;
      SegBlockUsed = 0;
    }
    seg = &SegBlocks->segs[SegBlockUsed++];
  }
  *seg = Segment{};
  SegsMade++;
  SegsInUse++;
  return seg;
}

Segment* MakeInitialSegList() {
  RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
  Segment* head = nullptr;
  Segment* tail = nullptr;
  SegsMade = 0;
  NodeBuilderOverflow = false;
  NodeBuilderStopped = false;
  NodeBuilderShortOfMemory = false;
  LastNodeLine = nullptr;
  for (int16_t n = 0; n < LineDefCount && !NodeBuilderShortOfMemory; n++) {
    const LineDef ld = LevelLineDefs[n];
    int16_t s = ld.startVertex, e = ld.endVertex;
    if (s < 0 || s >= VertexCount || e < 0 || e >= VertexCount) continue;
    // A line of no length has no direction: as a partition it would divide nothing.
    if (LevelVertexes[s].x == LevelVertexes[e].x && LevelVertexes[s].y == LevelVertexes[e].y) continue;
    int16_t dx = (int16_t)(LevelVertexes[e].x - LevelVertexes[s].x);
    int16_t dy = (int16_t)(LevelVertexes[e].y - LevelVertexes[s].y);
    if (ld.firstSideDef >= 0) {
      Segment* seg = NewSegment();
      if (seg == nullptr) break;
      seg->startVertex = s;
      seg->endVertex = e;
      seg->angle = AngleOfVector(dx, dy);
      seg->lineDef = n;
      seg->side = 0;
      AppendSeg(seg, &head, &tail);
    }
    if (ld.secondSideDef >= 0) {
      Segment* seg = NewSegment();
      if (seg == nullptr) break;
      seg->startVertex = e;
      seg->endVertex = s;
      seg->angle = AngleOfVector((int16_t)-dx, (int16_t)-dy);
      seg->lineDef = n;
      seg->side = 1;
      AppendSeg(seg, &head, &tail);
    }
  }
  return head;
}

int32_t CountSegs(const Segment* list) {
  int32_t n = 0;
  for (; list != nullptr; list = list->next) n++;
  return n;
}

void AppendSeg(Segment* seg, Segment** head, Segment** tail) {
  seg->next = nullptr;
  if (*head == nullptr)
    *head = seg;
  else
    (*tail)->next = seg;
  *tail = seg;
}

void BoundSegList(const Segment* list, int16_t* minX, int16_t* maxX, int16_t* minY, int16_t* maxY) {
  int16_t x0 = 32767, y0 = 32767, x1 = -32767, y1 = -32767;
  for (; list != nullptr; list = list->next) {
    const Vertex* ends[2] = {&LevelVertexes[list->startVertex], &LevelVertexes[list->endVertex]};
    for (const Vertex* v : ends) {
      if (v->x < x0) x0 = v->x;
      if (v->x > x1) x1 = v->x;
      if (v->y < y0) y0 = v->y;
      if (v->y > y1) y1 = v->y;
    }
  }
  *minX = x0;
  *maxX = x1;
  *minY = y0;
  *maxY = y1;
}

int16_t MakeSSector(Segment* list) {
  SSector* ss = (SSector*)BuilderBlock(sizeof(SSector));
  if (ss == nullptr) {
    NodeBuilderShortOfMemory = true;
    FreeSegList(list);
    return -1;
  }
  SSectorCount++;
  ss->next = nullptr;
  ss->firstSeg = SegCount;
  if (SSectorList == nullptr)
    SSectorList = ss;
  else
    SSectorListTail->next = ss;
  SSectorListTail = ss;
  while (list != nullptr) {
    Segment* next = list->next;
    AppendSeg(list, &SegList, &SegListTail);
    SegCount++;
    list = next;
  }
  ss->segCount = (int16_t)(SegCount - ss->firstSeg);
  ShowNodeProgress(6);
  return (int16_t)(SSectorCount - 1);
}

// Milliseconds between two looks for Esc while the nodes are built.
constexpr long long StopLookInterval = 40;

// A list still to be built, with the places its subtree goes to.
struct PendingList {
  Node** nodePlace;
  int16_t* childPlace;
  Segment* list;
  Node* parent;     // the node whose side the list is (null for the root)
  int32_t circles;  // returns of a partition line below its own node along the chain to here
};

static PendingList* Pending;
static int32_t PendingCount, PendingRoom;

// Adds a list to build; when memory is short the list is freed and NodeBuilderShortOfMemory set.
static void PushPending(Node** nodePlace, int16_t* childPlace, Segment* list, Node* parent, int32_t circles) {
  if (PendingCount == PendingRoom) {
    int32_t room = PendingRoom > 0 ? PendingRoom * 2 : 256;
    PendingList* grown = (PendingList*)ReallocHugeBlockOrNull(Pending, room * sizeof(PendingList));
    if (grown == nullptr) {
      ReleaseNodeChoiceScratch();
      grown = (PendingList*)ReallocHugeBlockOrNull(Pending, room * sizeof(PendingList));
    }
    if (grown == nullptr) {
      NodeBuilderShortOfMemory = true;
      FreeSegList(list);
      *nodePlace = nullptr;
      *childPlace = 0;
      return;
    }
    Pending = grown;
    PendingRoom = room;
  }
  Pending[PendingCount++] = PendingList{nodePlace, childPlace, list, parent, circles};
}

// Partitions the list at the line of seg a into the node's two lists, splitting
// the segs that cross it.
static void PartitionList(Segment* a, Node* node, Segment* list, Segment** right, Segment** left) {
  Segment* rightTail = nullptr;
  Segment* leftTail = nullptr;
  *right = nullptr;
  *left = nullptr;
  const int16_t x = node->x, y = node->y, dx = node->dx, dy = node->dy;
  while (list != nullptr) {
    Segment* s = list;
    list = list->next;
    int16_t xs = LevelVertexes[s->startVertex].x, ys = LevelVertexes[s->startVertex].y;
    int16_t xe = LevelVertexes[s->endVertex].x, ye = LevelVertexes[s->endVertex].y;
    int32_t p1 = (int32_t)(int16_t)(xs - x) * dy, p2 = (int32_t)(int16_t)(ys - y) * dx;
    int32_t q1 = (int32_t)(int16_t)(xe - x) * dy, q2 = (int32_t)(int16_t)(ye - y) * dx;
    bool goesRight = SegGoesRight((int64_t)p1 - p2, (int64_t)q1 - q2, RunsSameWay(xs, ys, xe, ye, dx, dy));
    if (goesRight)
      AppendSeg(s, right, &rightTail);
    else
      AppendSeg(s, left, &leftTail);
    if ((goesRight && q1 < q2) || (!goesRight && q1 > q2)) {
      int16_t px, py;
      if (!CrossingPoint(a, s, &px, &py)) continue;
      if (VertexCount >= 32767 || SegsMade >= 32767) {
        NodeBuilderOverflow = true;
        continue;
      }
      if (NodeBuilderShortOfMemory) continue;
      Segment* piece = NewSegment();
      if (piece == nullptr) continue;
      bool appended = AppendVertexOrFail(px, py);
      if (!appended) {
        ReleaseNodeChoiceScratch();
        appended = AppendVertexOrFail(px, py);
      }
      if (!appended) {
        NodeBuilderShortOfMemory = true;
        FreeSegList(piece);
        continue;
      }
      LevelModified = true;
      int16_t v = (int16_t)(VertexCount - 1);
      piece->startVertex = v;
      piece->endVertex = s->endVertex;
      piece->angle = s->angle;
      piece->lineDef = s->lineDef;
      piece->side = s->side;
      piece->offset = (int16_t)(s->offset + LengthOfVector((int16_t)(px - xs), (int16_t)(py - ys)));
      if (goesRight)
        AppendSeg(piece, left, &leftTail);
      else
        AppendSeg(piece, right, &rightTail);
      s->endVertex = v;
      ShowNodeProgress(4);
    }
  }
}

// Builds one pending list: a sub-sector, or a node whose two lists become pending.
static void BuildPending(const PendingList& job) {
  Segment* a = ChooseNodeLine(job.list);
  if (a == nullptr || NodeBuilderShortOfMemory) {
    *job.nodePlace = nullptr;
    *job.childPlace = 0;
    if (NodeBuilderShortOfMemory) {
      FreeSegList(job.list);
      return;
    }
    int16_t made = MakeSSector(job.list);
    if (made >= 0) *job.childPlace = (int16_t)(made + 0x8000);
    return;
  }
  Node* node = (Node*)BuilderBlock(sizeof(Node));
  if (node == nullptr) {
    NodeBuilderShortOfMemory = true;
    FreeSegList(job.list);
    *job.nodePlace = nullptr;
    *job.childPlace = 0;
    return;
  }
  *node = Node{};
  const Vertex& as = LevelVertexes[a->startVertex];
  const Vertex& ae = LevelVertexes[a->endVertex];
  node->x = as.x;
  node->y = as.y;
  node->dx = (int16_t)(ae.x - as.x);
  node->dy = (int16_t)(ae.y - as.y);
  node->parent = job.parent;
  *job.nodePlace = node;
  *job.childPlace = 0;
  int32_t circles = job.circles;
  int32_t looked = 0;
  for (const Node* up = job.parent; up != nullptr && looked < PartitionCircleLookBack; up = up->parent, looked++) {
    if (up->x == node->x && up->y == node->y && up->dx == node->dx && up->dy == node->dy) {
      circles++;
      break;
    }
  }
  if (circles > PartitionCircleLimit) {
    NodeBuilderOverflow = true;
    FreeSegList(job.list);
    return;
  }
  Segment* right;
  Segment* left;
  PartitionList(a, node, job.list, &right, &left);
  if (NodeBuilderOverflow || NodeBuilderShortOfMemory) {
    FreeSegList(right);
    FreeSegList(left);
    return;
  }
  if (right == nullptr || left == nullptr) AbortWithError("could not split the Segs list (this is a BUG!)");
  // The left list is bounded now, before the right subtree is built; that
  // subtree only adds segs and vertexes of its own, so the box is the same.
  BoundSegList(right, &node->rightBox[BoxMinX], &node->rightBox[BoxMaxX], &node->rightBox[BoxMinY],
               &node->rightBox[BoxMaxY]);
  BoundSegList(left, &node->leftBox[BoxMinX], &node->leftBox[BoxMaxX], &node->leftBox[BoxMinY],
               &node->leftBox[BoxMaxY]);
  PushPending(&node->leftNode, &node->leftChild, left, node, circles);
  PushPending(&node->rightNode, &node->rightChild, right, node, circles);
}

int16_t CreateNodes(Node** nodePlace, int16_t* childPlace, Segment* list) {
  RequireObjects({ObjectKind::Vertex});
  // The lists wait on a stack instead of the call stack, right before left,
  // so that the subtrees are built in the same order as by recursion.
  int32_t base = PendingCount;
  PushPending(nodePlace, childPlace, list, nullptr, 0);
  // The keyboard is looked at before the first list and then every few hundredths of a second.
  long long lookedAt = SteadyMilliseconds() - StopLookInterval;
  while (PendingCount > base) {
    PendingList job = Pending[--PendingCount];
    if (!NodeBuilderStopped && !NodeBuilderOverflow && !NodeBuilderShortOfMemory && SteadyMilliseconds() - lookedAt >= StopLookInterval) {
      NodeBuilderStopped = NodeBuildStopWanted();
      lookedAt = SteadyMilliseconds();
      RequireObjects({ObjectKind::Vertex});
    }
    if (NodeBuilderOverflow || NodeBuilderStopped || NodeBuilderShortOfMemory) {
      FreeSegList(job.list);
      *job.nodePlace = nullptr;
      *job.childPlace = 0;
      continue;
    }
    BuildPending(job);
  }
  if (base == 0) {
    DrawDueNodeProgress();
    ReleaseHugeBlock(Pending);
    Pending = nullptr;
    PendingRoom = 0;
    ReleaseNodeChoiceScratch();
  }
  return *nodePlace != nullptr ? 1 : 0;
}

void FreeSegList(Segment* list) {
  while (list != nullptr) {
    Segment* next = list->next;
    list->next = FreeSegs;
    FreeSegs = list;
    SegsMade--;
    SegsInUse--;
    list = next;
  }
  if (SegsInUse == 0) {
    while (SegBlocks != nullptr) {
      SegBlock* next = SegBlocks->next;
      ReleaseBlock(SegBlocks);
      SegBlocks = next;
    }
    FreeSegs = nullptr;
  }
}

void FreeSSectorList(SSector* list) {
  while (list != nullptr) {
    SSector* next = list->next;
    ReleaseBlock(list);
    list = next;
  }
}

void ResetNodeBuilder() {
  FreeSegList(SegList);
  FreeSSectorList(SSectorList);
  FreeNodeTree(NodeTree);
  SegList = SegListTail = nullptr;
  SSectorList = SSectorListTail = nullptr;
  NodeTree = nullptr;
  SegCount = SSectorCount = NodeCount = 0;
  LastNodeLine = nullptr;
  SegsMade = 0;
  NodeBuilderOverflow = false;
  NodeBuilderStopped = false;
  NodeBuilderShortOfMemory = false;
}
