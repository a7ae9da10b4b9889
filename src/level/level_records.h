// The level records as they lie in the level entries: decoding from and
// encoding to the little-endian bytes of THINGS, LINEDEFS, SIDEDEFS,
// VERTEXES and SECTORS.
#pragma once
#include <cstdint>
#include "level/level.h"
#include "platform/bytes.h"

// Decodes a 10-byte THINGS record.
inline void DecodeThing(const uint8_t* p, Thing* t) {
  t->x = GetLE16(p); t->y = GetLE16(p + 2); t->angle = GetLE16(p + 4);
  t->type = GetLE16(p + 6); t->appearFlags = GetLE16(p + 8);
}
// Decodes a 14-byte LINEDEFS record.
inline void DecodeLineDef(const uint8_t* p, LineDef* l) {
  l->startVertex = GetLE16(p); l->endVertex = GetLE16(p + 2); l->flags = GetLE16(p + 4);
  l->type = GetLE16(p + 6); l->sectorTag = GetLE16(p + 8);
  l->firstSideDef = GetLE16(p + 10); l->secondSideDef = GetLE16(p + 12);
}
// Decodes a 30-byte SIDEDEFS record.
inline void DecodeSideDef(const uint8_t* p, SideDef* s) {
  s->xOffset = GetLE16(p); s->yOffset = GetLE16(p + 2);
  GetName8(p + 4, s->upperTexture); GetName8(p + 12, s->lowerTexture); GetName8(p + 20, s->normalTexture);
  s->sector = GetLE16(p + 28);
}
// Decodes a 4-byte VERTEXES record.
inline void DecodeVertex(const uint8_t* p, Vertex* v) { v->x = GetLE16(p); v->y = GetLE16(p + 2); }
// Decodes a 26-byte SECTORS record.
inline void DecodeSector(const uint8_t* p, Sector* s) {
  s->floorHeight = GetLE16(p); s->ceilingHeight = GetLE16(p + 2);
  GetName8(p + 4, s->floorTexture); GetName8(p + 12, s->ceilingTexture);
  s->lightLevel = GetLE16(p + 20); s->type = GetLE16(p + 22); s->lineDefTag = GetLE16(p + 24);
}

// Encodes a THINGS record.
inline void EncodeThing(uint8_t* p, const Thing* t) {
  PutLE16(p, t->x); PutLE16(p + 2, t->y); PutLE16(p + 4, t->angle);
  PutLE16(p + 6, t->type); PutLE16(p + 8, t->appearFlags);
}
// Encodes a LINEDEFS record.
inline void EncodeLineDef(uint8_t* p, const LineDef* l) {
  PutLE16(p, l->startVertex); PutLE16(p + 2, l->endVertex); PutLE16(p + 4, l->flags);
  PutLE16(p + 6, l->type); PutLE16(p + 8, l->sectorTag);
  PutLE16(p + 10, l->firstSideDef); PutLE16(p + 12, l->secondSideDef);
}
// Encodes a SIDEDEFS record.
inline void EncodeSideDef(uint8_t* p, const SideDef* s) {
  PutLE16(p, s->xOffset); PutLE16(p + 2, s->yOffset);
  PutName8(p + 4, s->upperTexture); PutName8(p + 12, s->lowerTexture); PutName8(p + 20, s->normalTexture);
  PutLE16(p + 28, s->sector);
}
// Encodes a VERTEXES record.
inline void EncodeVertex(uint8_t* p, const Vertex* v) { PutLE16(p, v->x); PutLE16(p + 2, v->y); }
// Encodes a SECTORS record.
inline void EncodeSector(uint8_t* p, const Sector* s) {
  PutLE16(p, s->floorHeight); PutLE16(p + 2, s->ceilingHeight);
  PutName8(p + 4, s->floorTexture); PutName8(p + 12, s->ceilingTexture);
  PutLE16(p + 20, s->lightLevel); PutLE16(p + 22, s->type); PutLE16(p + 24, s->lineDefTag);
}
