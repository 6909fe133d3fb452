#pragma once
// Drawing and geometry routines shared by the tools: lines clipped to a
// rectangle, lines prolonged to the edges of a rectangle, and the hit
// tolerance of line figures.
#include "win32/afxwin.h"

#include <vector>

// a * b / c rounded to the nearest integer, -1 when c is 0.
int ToolMulDiv(int a, int b, int c);
// Draws a line clipped to `clip` (when given): inverted (R2_NOT) in an XOR
// pass, otherwise with the DC's pen on a transparent background.
BOOL DrawToolLine(CDC* dc, int x1, int y1, int x2, int y2, BOOL xorPass, CRgn* clip);
// Moves both points onto the border of `bounds` along the line through p2
// with direction (dx, dy).
void ExtendLineToRect(POINT* p1, POINT* p2, int dx, int dy, const RECT& bounds);
// The line of direction (dx, dy) through (x, y), drawn across `bounds`.
BOOL DrawLineThrough(CDC* dc, int dx, int dy, int x, int y, const RECT& bounds);
// Whether (px, py) lies within 2 pixels of the line of direction (dx, dy)
// through (x0, y0).
BOOL IsNearLine(int dx, int dy, int x0, int y0, int px, int py);
// A geometric pen of a figure's style, width and colour.
BOOL CreateToolPen(CPen* pen, int style, int width, COLORREF colour);
// The thin quadrilateral around a segment, one pixel out on each side, for
// hit tests (a path turned into a region with a DC, a polygon region
// without). Nothing when `out` already holds a region.
BOOL MakeLineRegion(CDC* dc, int x1, int y1, int x2, int y2, CRgn* out);

// Statistics of the regression channel; FALSE when they are not defined.
BOOL ToolMean(const std::vector<double>& v, double* out);
BOOL ToolCovariance(const std::vector<double>& x, const std::vector<double>& y, double* out);
BOOL ToolStdDev(const std::vector<double>& x, double* out);
// forward: intercept + v * slope; backward: (v - intercept) / slope.
BOOL ToolLineValue(double slope, double intercept, double v, double* out, BOOL forward);
