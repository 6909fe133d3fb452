// Display positions of the time-and-sales pane: the drain of new rows with
// the separator row, and the layout fill after size or settings changes.
#include "panes/timesales/timesalesdisplay.h"

#include "panes/timesales/timesalesrows.h"

#include <algorithm>

void RAZDisplay::SetGrids(int gridCount, int rowsPerGrid)
{
    m_grids = std::clamp(gridCount, 1, 5);
    m_rows = std::max(rowsPerGrid, 0);
}

int RAZDisplay::GetUsedPositions(const RAZGridRowRing& ring) const
{
    return std::min(ring.GetCapacity(), m_grids * std::max(m_rows, 1));
}

void RAZDisplay::Reset(const RAZGridRowRing& ring)
{
    m_order.assign(static_cast<size_t>(GetUsedPositions(ring)), -1);
    m_write = 0;
    m_writeColumn = 0;
    m_writeRow = 0;
    m_lastColumn = 0;
    m_lastRow = 0;
}

// The write column and row from the first empty position, or from the write
// position when there is none or it is the first.
void RAZDisplay::PlaceWriteCell()
{
    const int rows = std::max(m_rows, 1);
    int at = -1;
    for (size_t i = 0; i < m_order.size(); ++i) {
        if (m_order[i] == -1) {
            at = static_cast<int>(i);
            break;
        }
    }
    if (at <= 0)
        at = m_write;
    m_writeColumn = at / rows % m_grids;
    m_writeRow = at % rows;
}

void RAZDisplay::Fill(int kind, RAZGridRowRing& ring)
{
    const int used = m_grids * std::max(m_rows, 1);
    const int capacity = ring.GetCapacity();
    // The ring is sized to the next full hundred above the need: 120 shown rows ask for 200
    // positions, 200 ask for 300.
    const int wanted = used / 100 * 100 + 100;
    if (capacity < used) {
        ring.Resize(wanted);
        m_write = 0;
    } else if (used < capacity && capacity > 100 && wanted < capacity - capacity / 2) {
        // Shrinks only when less than half the ring would stay, so that small size changes do not
        // move rows about: a capacity of 500 goes to 200 (200 < 250), while 300 stays, as 200 is
        // not below 150.
        ring.Resize(wanted);
        m_write = std::min(m_write, wanted - 1);
    }
    const int n = GetUsedPositions(ring);
    if (static_cast<int>(m_order.size()) == n && n == ring.GetCapacity()) {
        PlaceWriteCell();
        return;
    }
    int start = m_write;
    if (kind == 1) {
        // Keeps the row but moves it into the last grid: with 40 rows per grid, 80 positions and
        // slot 95, the start is 95 % 40 + 80 - 40 = 55, row 15 of column 1.
        if (n < start)
            start = m_rows > 0 ? start % m_rows + n - m_rows : 0;
    } else {
        if (start == 0)
            start = std::min(static_cast<int>(m_order.size()), n);
        if (n < start)
            start = 0;
    }
    m_order.assign(static_cast<size_t>(n), -1);
    m_write = n > 0 ? ring.GetOrder(m_order, std::max(start, 0)) : 0;
    PlaceWriteCell();
    // The blank replaces whatever row the order put at the write slot, which marks the seam
    // between the newest and the oldest row.
    if (HasSeparator() && n > 0)
        m_order[static_cast<size_t>(m_write % n)] = -1;
    // The row before the write row was written last.
    const int rows = std::max(m_rows, 1);
    // Adding n - 1 steps back one slot without going negative: from slot 0 of 80 it gives 79.
    const int last = (m_writeColumn * rows + m_writeRow + n - 1) % std::max(n, 1);
    m_lastColumn = last / rows % m_grids;
    m_lastRow = last % rows;
}

int RAZDisplay::Drain(RAZGridRowQueue& queue, RAZGridRowRing& ring)
{
    int moved = 0;
    const int rows = std::max(m_rows, 1);
    // Rows beyond the batch stay queued for a later call. An empty order has no slot to write and
    // would make the modulo below divide by zero.
    while (moved < kDrainBatch && queue.GetCount() > 0 && !m_order.empty()) {
        std::unique_ptr<RAZGridRow> row;
        if (!queue.Pop(row))
            break;
        const int slot = ring.Put(row);
        if (row)
            break;  // the ring keeps nothing (capacity 0)
        const int size = static_cast<int>(m_order.size());
        m_write %= size;
        // With a separator m_write rests on the blank slot: from blank slot 3 the row goes into 3
        // and slot 4 becomes -1. Without one the row goes into 3 and m_write moves to 4.
        if (m_order[static_cast<size_t>(m_write)] == -1 && HasSeparator()) {
            m_order[static_cast<size_t>(m_write)] = slot;
        } else {
            m_order[static_cast<size_t>(m_write)] = slot;
            m_write = (m_write + 1) % size;
        }
        if (HasSeparator()) {
            m_write = (m_write + 1) % size;
            m_order[static_cast<size_t>(m_write)] = -1;
        }
        m_lastColumn = m_writeColumn;
        m_lastRow = m_writeRow;
        if (++m_writeRow >= rows) {
            m_writeRow = 0;
            if (++m_writeColumn >= m_grids)
                m_writeColumn = 0;
        }
        if (rows * m_writeColumn + m_writeRow >= ring.GetCapacity()) {
            m_writeColumn = 0;
            m_writeRow = 0;
        }
        ++moved;
    }
    return moved;
}
