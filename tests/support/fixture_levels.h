// The small fixture levels the tests share (a square room is SquareRoom in
// tools/fixture_wad.h). The two-room levels are alike in shape but not the
// same: tests count on their exact numbers, textures and heights, so each is
// kept as it is and its differences are noted.
#pragma once
#include "fixture_wad.h"

// Two square rooms side by side, drawn clockwise so that the first sides face the inside:
//   vertexes 0 (0,0) 1 (0,256) 2 (256,256) 3 (256,0) 4 (512,256) 5 (512,0);
//   linedefs 0..3 around sector 0 (2: 2 -> 3 is the shared wall, second side in sector 1),
//   linedefs 4..6 around sector 1; sidedefs 0, 1, 2, 4 in sector 0 and 3, 5, 6, 7 in sector 1.
// Walls GRSTNPB (the shared wall's sides untextured), both sectors FLOOR10/FLOOR12 at light 160;
// thing 0 a player 1 start at (128, 128).
FixtureLevel TwoSquares();
// The shape of TwoSquares with the shared wall numbered 3 (linedef 2 is 3 -> 0), every sidedef
// GRSTNPB (the shared wall's sides 3 and 4) and light 255:
//   two rooms, x 0..256 and 256..512 by y 0..256, joined by a two-sided linedef at x = 256.
FixtureLevel TwoRoomsLevel();
// Two rooms side by side sharing a two-sided wall, drawn counter-clockwise (unlike TwoSquares and
// TwoRoomsLevel), with sectors of different heights and a second thing:
//   vertexes 0 (0,0) 1 (256,0) 2 (256,256) 3 (0,256) 4 (512,0) 5 (512,256);
//   sector 0 on the left (linedefs 0, 1, 2, 3), sector 1 on the right (1, 4, 5, 6);
//   linedef 1 (1 -> 2) is the shared wall, first side in sector 0, second in sector 1;
//   things 0 (a player 1 start at (128, 128)) and 1 (at (384, 128)).
FixtureLevel TwoRooms();
// Two rooms of half the size, not closed, with the textures, types and tags the panels show:
//   sector 0 (x 0..128) and sector 1 (x 128..256), joined by linedef 1; sectors 2 and 3 (no
//   lines) carry linedef tag 5; linedef 2 has sector tag 5; no things.
FixtureLevel TaggedTwoRooms();
// The shape of TwoSquares (the same numbers) with plain textures and no things: every sidedef
// W, sector 0 F0/C0 at 0..128 and sector 1 F1/C1 at 32..128, both light 255:
//   rooms A (sector 0) and B (sector 1) sharing the two-sided wall 2 from (256,256) to (256,0).
FixtureLevel SharedWall();
// TwoSquares at half the size (x 0..128 and 128..256, 128 high), sidedefs WALL, floors and
// ceilings FLAT at light 255, a sector 2 without sides and things at (64, 64) (types 1 and 3)
// and (200, 30) (type 2):
//   the shared wall 2 runs south with sector 0 on its first side.
FixtureLevel SmallTwoSquares();
// Two SquareRoom(x, 0, 256) side by side, each with its own vertexes (no wall is shared):
//   A (vertexes 0..3, linedefs 0..3, sidedefs 0..3, sector 0) from x = 0 to 256 with
//   SquareRoom's thing, and B (4..7 each, sector 1: 32..160, FLOOR20/CEIL, light 160) from
//   x = 256 + gap on.
FixtureLevel SeparateRooms(int gap);
// A room 0..512 square with a square pillar 192..320 in its middle.
FixtureLevel PillarRoomLevel();
// TwoRoomsLevel with a one-sided ledge from (200, 128) to (261, 128) that ends 5 units past x = 256.
FixtureLevel LedgeRoomsLevel();
// A square room 0..256 cut by a two-sided diagonal linedef from (256, 256) to (0, 0).
FixtureLevel DiagonalWallLevel();
// Two rooms joined through a small sector, for doors and lifts, drawn clockwise like TwoSquares:
// room A (sector 0) x 0..256, the passage (sector 1) x 256..256+length, y y0..y1, room B
// (sector 2) from there 256 on, all 256 deep:
//   vertexes 0 (0,0) 1 (0,256) 2 (256,256) 3 (256,y1) 4 (256,y0) 5 (256,0), 6..9 the same at
//   the passage's east end, 10 and 11 the east corners;
//   linedef 3 (3 -> 4) joins A (sidedef 3) and the passage (4); linedef 8 (7 -> 8) has its first
//   side in the passage (9) and its second in B (10); linedefs 6 (3 -> 7, sidedef 7) and 7
//   (8 -> 4, sidedef 8) are the passage's one-sided walls; the rest are the rooms' walls;
//   every sidedef GRSTNPB but 3, 4, 7 and 9 ("-" all through); floors 0, ceilings 128, flats
//   FLOOR4_8/CEIL3_5 (the passage FLAT1), light 160; a player 1 start at (128, 128) facing east.
FixtureLevel PassageRooms(int length, int y0, int y1);
// PassageRooms(32, 96, 160): the passage is a door to be.
FixtureLevel DoorRooms();
// PassageRooms(128, 64, 192) with room A's floor at 0, the passage's at 0 under a ceiling of 72
// and room B's floor at 64, all other ceilings 192; sidedefs 3 and 10 have upper texture
// GRSTNPB (the lift's ceiling stays below the rooms'), sidedef 4 lower texture GRSTNPB.
FixtureLevel LiftRooms();
// A room (sector 0, floor 0) from (-384, -128) to (384, 128) around a triangle (sector 1,
// floor 32) standing on its corner at (256, 0), with its top side from (224, 48) to (288, 48);
// of the triangle's two walls that leave that corner the east one (linedef 4) has the lower
// number. A health bonus (thing 0) stands at (0, 0), level with the corner.
FixtureLevel TriangleOnItsCorner();
// The level with Freedoom's STARTAN3 on every wall that has GRSTNPB: with Doom's door and lift
// textures it plays over Freedoom alone.
FixtureLevel WithDoomWalls(FixtureLevel level);
// A TEXTURE1 for playing the fixture levels in the game over the Freedoom IWAD: Freedoom's own
// list (the game needs all of it) and after it the textures the fixtures use and those that
// doors and lifts write (GRSTNPB, DOORSTON, METL2, CTYSTCI1, WOODWL), made from Freedoom's
// patches. DOORSTON is 64 wide. Nothing when the IWAD is missing.
std::vector<FixtureEntry> FreedoomPatchTextures();
