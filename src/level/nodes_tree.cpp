// Numbering, writing and freeing the node tree, and the SEGS and NODES records.
#include "level/nodes.h"
#include "platform/bytes.h"
#include "base/memory.h"
#include "wad/wadfile.h"

// Packs six 16-bit fields, low byte first, so out must have room for 12 bytes.
void EncodeSegRecord(const Segment* seg, uint8_t* out) {
  PutLE16(out, seg->startVertex);
  PutLE16(out + 2, seg->endVertex);
  PutLE16(out + 4, seg->angle);
  PutLE16(out + 6, seg->lineDef);
  PutLE16(out + 8, seg->side);
  PutLE16(out + 10, seg->offset);
}

void EncodeNodeRecord(const Node* node, uint8_t* out) {
  const int16_t fields[14] = {node->x,
                              node->y,
                              node->dx,
                              node->dy,
                              node->rightBox[BoxMaxY],
                              node->rightBox[BoxMinY],
                              node->rightBox[BoxMinX],
                              node->rightBox[BoxMaxX],
                              node->leftBox[BoxMaxY],
                              node->leftBox[BoxMinY],
                              node->leftBox[BoxMinX],
                              node->leftBox[BoxMaxX],
                              node->rightChild,
                              node->leftChild};
  // Field i lands at byte 2 * i: leftChild, the last, fills bytes 26 and 27.
  for (int i = 0; i < 14; i++) PutLE16(out + 2 * i, fields[i]);
}

// A child with bit 15 set names a sub-sector, not a node: 0x8005 is sub-sector 5, and its pointer
// is not followed.
static bool HasChildNode(int16_t child, const Node* childNode) { return (child & 0x8000) == 0 && childNode != nullptr; }

// Writes children before their parent, because the parent's record holds their numbers. From a
// NodeCount of 0, a root with two child nodes gives right 0, left 1, root 2.
void WriteNodeTree(FILE* out, Node* node) {
  if (HasChildNode(node->rightChild, node->rightNode)) {
    WriteNodeTree(out, node->rightNode);
    node->rightChild = node->rightNode->number;
  }
  if (HasChildNode(node->leftChild, node->leftNode)) {
    WriteNodeTree(out, node->leftNode);
    node->leftChild = node->leftNode->number;
  }
  uint8_t record[NodeRecordSize];
  EncodeNodeRecord(node, record);
  WriteBlock(out, record, NodeRecordSize);
  // The number is the record's position in writing order, so it is taken only after both subtrees
  // have advanced NodeCount.
  node->number = NodeCount;
  NodeCount++;
}

// Frees the subtrees first, since their pointers are read from this node.
void FreeNodeTree(Node* node) {
  if (node == nullptr) return;
  if (HasChildNode(node->rightChild, node->rightNode)) FreeNodeTree(node->rightNode);
  if (HasChildNode(node->leftChild, node->leftNode)) FreeNodeTree(node->leftNode);
  ReleaseBlock(node);
}
