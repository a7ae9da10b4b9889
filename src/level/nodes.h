// The node builder: one seg for every linedef side that has a sidedef, the
// binary space partition of those segs into convex sub-sectors and a tree of
// nodes, and the SEGS, SSECTORS and NODES records written from them. The
// lists below exist only while a level is being saved.
#pragma once
#include <cstdint>
#include <cstdio>

// One seg: a piece of a linedef side.
struct Segment {
  Segment* next;        // next seg of the list it is in
  int16_t startVertex;  // vertex where the seg starts
  int16_t endVertex;    // vertex where the seg ends
  int16_t angle;        // 16-bit binary angle of its direction
  int16_t lineDef;      // the linedef it lies on
  int16_t side;         // 0 along the first side, 1 along the second
  int16_t offset;       // distance from the side's starting vertex to the seg's start
};

// One sub-sector: segCount consecutive segs of SegList from firstSeg on.
struct SSector {
  SSector* next;
  int16_t segCount;
  int16_t firstSeg;
};

// The corners of a bounding box as a node holds them.
enum BoxCorner : int16_t { BoxMinY = 0, BoxMaxY = 1, BoxMinX = 2, BoxMaxX = 3 };

// One node of the tree. A child reference with bit 0x8000 set names a
// sub-sector; otherwise the child is the node rightNode or leftNode.
struct Node {
  int16_t x, y;          // start of the partition line
  int16_t dx, dy;        // its end minus its start
  int16_t rightBox[4];   // minY, maxY, minX, maxX of the right side
  int16_t leftBox[4];    // the same for the left side
  int16_t rightChild;
  int16_t leftChild;
  Node* rightNode;
  Node* leftNode;
  int16_t number;        // given while the tree is written
  Node* parent;          // the node one of whose sides this one divides (null for the root)
};

// Bytes of one record of the SEGS, SSECTORS and NODES entries.
constexpr int SegRecordSize = 12;
constexpr int SSectorRecordSize = 4;
constexpr int NodeRecordSize = 28;

extern Segment* SegList;      // the segs of finished sub-sectors, in sub-sector order
extern Segment* SegListTail;
extern int16_t SegCount;
extern SSector* SSectorList;  // the sub-sectors in the order made
extern SSector* SSectorListTail;
extern int16_t SSectorCount;
extern Node* NodeTree;        // the root node
extern int16_t NodeCount;     // nodes written so far
extern Segment* LastNodeLine;  // the seg the previous ChooseNodeLine picked
extern int16_t StartVertexCount;  // VertexCount when building started
// Set when a split would need a 32,768th seg or vertex, or when the partitions
// go round in circles (see CreateNodes); building then stops at once and
// leaves the tree unfinished (the caller refuses the save).
extern bool NodeBuilderOverflow;
// Returns of a partition line to a list below its own node allowed along one chain of nodes,
// and the nodes above a list that are looked at for its line.
constexpr int32_t PartitionCircleLimit = 64;
constexpr int32_t PartitionCircleLookBack = 16;
// Set when the user stopped the build with Esc; building ends as on an overflow.
extern bool NodeBuilderStopped;
// Set when no memory could be found for the build (after the undo history gave way and the
// level arrays went to disk); building ends as on an overflow.
extern bool NodeBuilderShortOfMemory;

// A new seg (fields cleared); null, with NodeBuilderShortOfMemory set, when memory is short.
Segment* NewSegment();
// The seg list of the level: for each linedef in number order, a seg along its
// first side and then one along its second, for the sides that have sidedefs.
// Linedefs naming a vertex that does not exist get no seg.
Segment* MakeInitialSegList();
// The number of segs in a list.
int32_t CountSegs(const Segment* list);
// Builds the subtree for the list: 1 with *nodePlace set and *childPlace 0 when
// it made a node, 0 with *nodePlace null and *childPlace 0x8000 + the new
// sub-sector's number when the list became a sub-sector. The list is used up.
// A line that partitions a list again below one of the PartitionCircleLookBack
// nodes nearest above it that has the same line (pieces of split segs left
// across it, by a fraction of a unit or by the wrapped differences of a level
// wider than 32,767 units) is counted along the chain of nodes; past
// PartitionCircleLimit such returns the build stops as on an overflow. Such
// lines take turns splitting the same seg once more each time, a vertex more
// each time, so the chain runs on until the vertexes run out.
int16_t CreateNodes(Node** nodePlace, int16_t* childPlace, Segment* list);
// The seg whose line partitions the list best, or null when it is to be a sub-sector.
Segment* ChooseNodeLine(Segment* list);
// When set, ChooseNodeLine always examines one seg at a time (for checking the faster counting).
extern bool NodeChoiceStepwise;
// ChooseNodeLine examining one seg at a time (the same choice; used for a negative splitfactor).
Segment* ChooseNodeLineStepwise(Segment* list);
// Frees the arrays ChooseNodeLine keeps from one call to the next.
void ReleaseNodeChoiceScratch();
// 1 and the crossing point of the two segs' lines when b may be split there, else 0.
int16_t CrossingPoint(const Segment* a, const Segment* b, int16_t* x, int16_t* y);
// Makes a sub-sector of the list (appended to SegList) and returns its number; when memory is
// short, frees the list and returns -1 with NodeBuilderShortOfMemory set.
int16_t MakeSSector(Segment* list);
// The bounding box of the start and end vertexes of the list's segs (empty: 32767 / -32767).
void BoundSegList(const Segment* list, int16_t* minX, int16_t* maxX, int16_t* minY, int16_t* maxY);
// Appends a seg at the end of a list and clears its next.
void AppendSeg(Segment* seg, Segment** head, Segment** tail);
// Redraws progress panel 3, 4 or 6 of the save screen (4 and 6 when the screen is next looked at).
void ShowNodeProgress(int16_t which);
// Draws the panels ShowNodeProgress left to be drawn, with their latest counts.
void DrawDueNodeProgress();
// Called while the nodes are built: true when the user pressed Esc and confirmed
// "Stop building the nodes? The level will not be saved." (under the expert setting at once).
// After a no the save screen is drawn again and building goes on.
bool NodeBuildStopWanted();
// Numbers the subtree children first and writes its NODES records.
void WriteNodeTree(FILE* out, Node* node);
// Frees the node's child nodes, then the node.
void FreeNodeTree(Node* node);
// Frees every seg of a list.
void FreeSegList(Segment* list);
// Frees every sub-sector of a list.
void FreeSSectorList(SSector* list);
// Frees SegList, SSectorList and NodeTree and empties every list and count.
void ResetNodeBuilder();
// Encodes a seg as its 12-byte SEGS record.
void EncodeSegRecord(const Segment* seg, uint8_t* out);
// Encodes a node as its 28-byte NODES record.
void EncodeNodeRecord(const Node* node, uint8_t* out);
