/*
 * Builds the two-room level as literal lists whose entries refer to one another by position, so an
 * entry inserted before the end of a list shifts the numbers that the other lists use.
 */
#include "support/two_squares.h"

FixtureLevel TwoSquares() {
  FixtureLevel l;
  l.vertexes = {{0, 0}, {0, 256}, {256, 256}, {256, 0}, {512, 256}, {512, 0}};
  l.lineDefs = {MakeLineDef(0, 1, 1, 0, 0, 0, -1), MakeLineDef(1, 2, 1, 0, 0, 1, -1),
                MakeLineDef(2, 3, 4, 0, 0, 2, 3),  MakeLineDef(3, 0, 1, 0, 0, 4, -1),
                MakeLineDef(2, 4, 1, 0, 0, 5, -1), MakeLineDef(4, 5, 1, 0, 0, 6, -1),
                MakeLineDef(5, 3, 1, 0, 0, 7, -1)};
  // Sides 2 and 3 lie back to back on the shared wall and have no textures, so the opening stays
  // clear.
  l.sideDefs = {MakeSideDef(0, 0, "-", "-", "GRSTNPB", 0), MakeSideDef(0, 0, "-", "-", "GRSTNPB", 0),
                MakeSideDef(0, 0, "-", "-", "-", 0),       MakeSideDef(0, 0, "-", "-", "-", 1),
                MakeSideDef(0, 0, "-", "-", "GRSTNPB", 0), MakeSideDef(0, 0, "-", "-", "GRSTNPB", 1),
                MakeSideDef(0, 0, "-", "-", "GRSTNPB", 1), MakeSideDef(0, 0, "-", "-", "GRSTNPB", 1)};
  l.sectors = {MakeSector(0, 128, "FLOOR10", "FLOOR12", 160, 0, 0), MakeSector(0, 128, "FLOOR10", "FLOOR12", 160, 0, 0)};
  l.things = {MakeThing(128, 128, 90, 1)};
  return l;
}
