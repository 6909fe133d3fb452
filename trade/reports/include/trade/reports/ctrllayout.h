#pragma once
// The tool band above a report grid: the controls of a host window placed in
// one horizontal row on every resize. A row squeezes its controls down to
// their minimum widths when space is short, lets them grow back up to their
// maximum widths when there is room, and keeps three alignment groups (left,
// centre, right). The host puts its grids below the row's height.
#include "win32/types.h"

#include <climits>
#include <utility>
#include <vector>

class CWnd;

class CCtrlLayoutItem {
public:
    enum : int { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };

    // Stores the id, flags and alignment; with a parent also the control's
    // rectangle in the parent's client coordinates, and its width as both
    // the minimum and the maximum width.
    void Init(CWnd* parent, int id, bool visible, bool enabled, int align);

    int GetID() const { return m_nID; }
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible) { m_bVisible = visible; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    int GetAlign() const { return m_nAlign; }
    const RECT& GetRect() const { return m_rc; }
    int GetWidth() const { return m_rc.right - m_rc.left; }
    int GetHeight() const { return m_rc.bottom - m_rc.top; }
    int GetMinWidth() const { return m_nMinWidth; }
    int GetMaxWidth() const { return m_nMaxWidth; }
    // Left, top and bottom as given; the width raised to the minimum, then
    // lowered to the maximum.
    void SetRect(const RECT& rc);
    // Store the limit and clamp the current width again (the left edge stays).
    void SetMinWidth(int width);
    void SetMaxWidth(int width);

    bool operator==(const CCtrlLayoutItem& other) const { return m_nID == other.m_nID; }

private:
    int m_nID = 0;
    bool m_bVisible = false;
    bool m_bEnabled = false;
    RECT m_rc{0, 0, 0, 0};
    int m_nAlign = kAlignLeft;
    int m_nMinWidth = 0;
    int m_nMaxWidth = INT_MAX;
};

class CCtrlLayoutRow {
public:
    static constexpr int kSpacing = 5;
    static constexpr int kMargin = 1;

    std::vector<CCtrlLayoutItem>& Items() { return m_items; }
    const std::vector<CCtrlLayoutItem>& Items() const { return m_items; }
    void Add(const CCtrlLayoutItem& item) { m_items.push_back(item); }

    int GetVisibleCount() const;
    // The widths of the visible entries added up, and the row height (the
    // tallest visible entry plus twice the margin); (0, 0) without a parent.
    std::pair<int, int> Measure(CWnd* parent) const;
    int GetSpacing() const { return kSpacing; }
    int GetMargin() const { return kMargin; }
    // The gap used in a row rectangle: the nominal spacing, less when the
    // free width per gap is smaller (0 at the least).
    int GetEffectiveSpacing(const RECT& rc, CWnd* parent) const;
    // Fits the entries' widths to the row and moves the controls; returns
    // the row height (0 without a parent).
    int Arrange(const RECT& rc, CWnd* parent);

    int PlaceLeft(const RECT& rc, CWnd* parent, const std::vector<size_t>& group, int height);
    int PlaceRight(const RECT& rc, CWnd* parent, const std::vector<size_t>& group, int height);
    void PlaceCenter(const RECT& rc, CWnd* parent, const std::vector<size_t>& group, int height, int leftEnd,
                     int rightEnd);

private:
    void Move(CWnd* parent, const CCtrlLayoutItem& item, int x, const RECT& rc, int height) const;
    static bool Exists(CWnd* parent, int id);

    std::vector<CCtrlLayoutItem> m_items;
};

class CCtrlLayout {
public:
    std::vector<CCtrlLayoutRow>& Rows() { return m_rows; }
    const std::vector<CCtrlLayoutRow>& Rows() const { return m_rows; }
    void Add(const CCtrlLayoutRow& row) { m_rows.push_back(row); }
    void Clear() { m_rows.clear(); }
    // A copy of the first entry with the id (a default entry, id 0, when none).
    CCtrlLayoutItem FindItem(int id) const;
    // Every entry of that id becomes a copy of `item`.
    void UpdateItem(const CCtrlLayoutItem& item);

private:
    std::vector<CCtrlLayoutRow> m_rows;
};
