#pragma once
// Where the time-and-sales pane shows its trades: one long list of display
// positions laid out over the shown grids like newspaper columns (grid k
// shows positions k * R .. k * R + R - 1, R the rows of the first grid). The
// order maps each position to a ring position (timesalesrows.h) or -1. New
// trades are written at the write position and, with more than three rows
// per grid, an empty separator row follows the newest trade, so that the
// reader sees where the list wraps.
#include <vector>

class RAZGridRowQueue;
class RAZGridRowRing;

class RAZDisplay {
public:
    static constexpr int kDrainBatch = 10;

    // The shown grids (1..5) and the rows of the first grid.
    void SetGrids(int gridCount, int rowsPerGrid);
    int GetGridCount() const { return m_grids; }
    int GetRowsPerGrid() const { return m_rows; }
    // Positions in use: the shown grids' rows (each at least 1), at most the
    // ring's capacity.
    int GetUsedPositions(const RAZGridRowRing& ring) const;

    // Empties the display: every position -1, everything written at 0.
    void Reset(const RAZGridRowRing& ring);
    // Lays the ring's rows out again after a change of grids, rows or fonts
    // (kind 1 keeps the write position where it can, kind 2 starts from the
    // newest rows). The ring grows to hold the shown rows (rounded up to a
    // multiple of 100) and shrinks when far larger than needed.
    void Fill(int kind, RAZGridRowRing& ring);
    // Moves up to ten waiting rows into the ring and the display; the number
    // moved.
    int Drain(RAZGridRowQueue& queue, RAZGridRowRing& ring);

    const std::vector<int>& GetOrder() const { return m_order; }
    std::vector<int>& GetOrder() { return m_order; }
    int GetWritePosition() const { return m_write; }
    int GetWriteColumn() const { return m_writeColumn; }
    int GetWriteRow() const { return m_writeRow; }
    // The grid and row written last (the row the grids mark).
    int GetLastColumn() const { return m_lastColumn; }
    int GetLastRow() const { return m_lastRow; }
    bool HasSeparator() const { return m_rows > 3; }

private:
    void PlaceWriteCell();
    int m_grids = 1;
    int m_rows = 0;
    std::vector<int> m_order;
    int m_write = 0;
    int m_writeColumn = 0;
    int m_writeRow = 0;
    int m_lastColumn = 0;
    int m_lastRow = 0;
};
