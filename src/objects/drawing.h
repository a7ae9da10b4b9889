// Lines drawn onto the level. A drawn point becomes a vertex (the one already
// there, or a new one that splits the linedef it lies on); a drawn line from
// a vertex to a point is added piece by piece: where it crosses or touches a
// linedef both are split at a shared vertex, and where it runs along a
// linedef that linedef serves instead of a new one. Once the lines are in,
// sectors are made on their sides as the shapes they close ask: a shape in
// the void becomes a new sector, a shape inside a sector or across it splits
// it (the new part copies the sector), and every linedef keeps its sector on
// its right side. The new vertexes lie exactly on the drawn points (no grid
// of 8). Used by the editor's drawing mode.
#pragma once
#include <cstdint>

// Starts a new set of drawn lines (the set of the last drawing is forgotten).
void BeginDrawnLines();
// The vertex at map point (x, y): an existing vertex there, else a new vertex that splits the
// linedef passing within a map unit of the point, else a new vertex alone. -1 when the level is full.
int16_t JoinPointToLevel(int16_t x, int16_t y);
// Adds a drawn line from vertex from to the point (x, y) and gives the vertex at its end (-1 when
// the level is full). The new linedefs (flags 1, no sidedefs yet) join the set.
int16_t JoinLineToLevel(int16_t from, int16_t x, int16_t y);
// The number of linedefs of the set (the pieces of the drawn lines, not the halves of split ones).
int16_t DrawnLineCount();
// Whether linedef n belongs to the set.
bool IsDrawnLine(int16_t n);
// Gives the linedefs of the set their sidedefs and makes the sectors the lines close; the number
// of new sectors.
int16_t MakeSectorsOfDrawnLines();
// The sector at map point (x, y) as the level was before the drawn lines came (they are left out),
// found by a ray to the east; -1 outside every sector.
int16_t SectorBeforeDrawing(double x, double y);
// Whether the map point lies on the level's lines: on a vertex (given in vertex, else -1) or
// within a map unit of a linedef (given in lineDef, else -1).
bool PointTouchesLevel(int16_t x, int16_t y, int16_t* vertex, int16_t* lineDef);
// Whether two points that touch the level's lines are joined by a chain of linedefs.
bool PointsJoinedByLines(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// Draws a path through count points (a last point equal to the first closes it): the lines, the
// split linedefs and the sectors. Gives the numbers of new linedefs and new sectors.
void DrawPath(const int16_t* xs, const int16_t* ys, int16_t count, int16_t* lineDefs, int16_t* sectors);
