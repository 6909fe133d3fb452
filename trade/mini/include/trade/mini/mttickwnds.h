#pragma once
// Tick-pane children that live outside a tick pane: in the mini-trade quote
// window (CMiniTradeQuoteWnd) inside a tab container of up to four of them.
//
// Each keeps the drawing and data logic of its tick child and takes its
// symbol key, settings record and memory DC from the first host met going up
// its parents: a tick pane, the tab container (which asks its own host) or a
// mini-trade quote window. Without a host they have none, and the ready state
// is 1. Drawing tools are off in all of them.
//
// CMTTabContainerWnd: slots 0-3, each a child class and a tab text (string
// id; negative: no tab); the strip (CQVColorTabCtrl, id 9115, 18 pixels) at
// the top (tab alignment 1) or bottom (2) of the settings. Layout 1 shows one
// slot at a time; layout 2 shows slot 0 over the chosen one of slots 1-3.
#include "panes/tick/chart/tickchartwnd.h"
#include "panes/tick/pane/tickchildwnd.h"
#include "panes/tick/chart/tickkwnd.h"
#include "panes/tick/quote/tickquotewnd.h"
#include "panes/tick/lists/ticktswnd.h"

#include <array>
#include <memory>

class CQVColorTabCtrl;
class CMiniTradeQuoteWnd;
class CTickModeData;

namespace mttick {
// The host of a window: the first tick pane, tab container or mini-trade
// quote window among `start` and its parents.
CWnd* FindHost(CWnd* start);
CStockKey* HostStockKey(CWnd* start);
CTickModeData* HostModeData(CWnd* start);
CDC* HostMemDC(CWnd* start, int cx, int cy, BOOL flag);
} // namespace mttick

class CMTTabContainerWnd : public CTickChildWnd {
    DECLARE_DYNCREATE(CMTTabContainerWnd)
public:
    static constexpr int kSlots = 4;
    static constexpr int kStripHeight = 18;
    static constexpr UINT kStripId = 9115;
    static constexpr int kLowerGap = 10;

    CMTTabContainerWnd();
    ~CMTTabContainerWnd() override;

    void SetChildClasses(const std::array<CRuntimeClass*, kSlots>& classes) { m_classes = classes; }
    void SetTabTexts(const std::array<int, kSlots>& ids) { m_texts = ids; }
    void SetTabsEnabled(BOOL on) { m_bTabsEnabled = on; }
    // 0 without a settings record or for an index outside 0-3.
    int SelectTab(int index);
    // What a click on a tab does: the tab's slot shown, laid out and reloaded,
    // the strip's selection following; FALSE as SelectTab.
    BOOL ShowTab(int index);
    int GetCurrentTab() const { return m_nCurrent; }
    BOOL IsSlotHidden(int index) const { return index < 0 || index >= kSlots || m_hidden[index] != 0; }
    CTickChildWnd* GetSlotWindow(int index) const;
    CQVColorTabCtrl* GetStrip() const { return m_pStrip.get(); }

    virtual void RepaintNow();
    virtual CRuntimeClass* GetChildClass(int index) const;
    virtual void SetFallbackParent(CWnd* parent) { m_pFallback = parent; }
    virtual BOOL IsInTickPane();

    // No drawing tools: no tool, no tool manager, no tool parent.
    BOOL CanUseTool(int) override { return FALSE; }
    CToolMgr* GetToolMgr() override { return nullptr; }
    CWnd* GetParentWnd() override { return nullptr; }

    // ---- the tick-child protocol ----
    BOOL IsParentReady() override;
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override { Reload(); }
    void OnDataReload() override { Reload(); }
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    CWnd* GetParentPane() override;
    CStockKey* GetStockKey() override { return mttick::HostStockKey(GetParentPane()); }
    CDC* GetMemDC(int cx, int cy, BOOL flag) override { return mttick::HostMemDC(GetParentPane(), cx, cy, flag); }
    CTickModeData* GetHostModeData() override { return mttick::HostModeData(GetParentPane()); }

    void Reload();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    BOOL CreateChildren();
    void DestroyChildren();
    void EnsureStrip();
    void ShowSlots();
    void Layout();
    void OnTabChosen();
    void FontStep(UINT id);

    std::array<CRuntimeClass*, kSlots> m_classes{};
    std::array<int, kSlots> m_texts{-1, -1, -1, -1};
    std::array<CTickChildWnd*, kSlots> m_children{};
    std::unique_ptr<CQVColorTabCtrl> m_pStrip;
    std::array<int, kSlots> m_hidden{1, 0, 1, 1};
    int m_nCurrent = 1;
    int m_nTabAlign = 1;
    CWnd* m_pFallback = nullptr;
    BOOL m_bTabsEnabled = TRUE;
};

class CMTTickChartWnd : public CTickChartWnd {
    DECLARE_DYNCREATE(CMTTickChartWnd)
public:
    BOOL IsParentReady() override;
    CStockKey* GetStockKey() override { return mttick::HostStockKey(GetParentPane()); }
    CDC* GetMemDC(int cx, int cy, BOOL flag) override { return mttick::HostMemDC(GetParentPane(), cx, cy, flag); }
    CTickModeData* GetHostModeData() override { return mttick::HostModeData(GetParentPane()); }
    int GetSupportedToolFlags() override { return 0; }
    BOOL CanUseTool(int) override { return FALSE; }
    void OnDataReload() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CMTTickQuoteWnd : public CTickQuoteWnd {
    DECLARE_DYNCREATE(CMTTickQuoteWnd)
public:
    BOOL IsParentReady() override;
    CStockKey* GetStockKey() override { return mttick::HostStockKey(GetParentPane()); }
    CDC* GetMemDC(int cx, int cy, BOOL flag) override { return mttick::HostMemDC(GetParentPane(), cx, cy, flag); }
    CTickModeData* GetHostModeData() override { return mttick::HostModeData(GetParentPane()); }
    void OnDataReload() override;
    // A double click on a price cell prepares an order at that price for the
    // mini-trade host (its trade context's OnOrder); `query` only asks
    // whether the cell would.
    BOOL OpenOrderEntry(CStockKey* key, int field, BOOL query) override;
    // The mini edition has no market toggle.
    void CreateToggleButtons() override {}
    // No drawing tools here: the arrow cursor.
    BOOL OnToolMouse(UINT, UINT, int, int) override;
    // The quote notifications without gathering the trades left out again.
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;

protected:
    // Keys and mouse presses go to default handling (the double click on a
    // value cell still orders).
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CMTTickTSWnd : public CTickTSWnd {
    DECLARE_DYNCREATE(CMTTickTSWnd)
public:
    BOOL IsParentReady() override;
    CStockKey* GetStockKey() override { return mttick::HostStockKey(GetParentPane()); }
    CDC* GetMemDC(int cx, int cy, BOOL flag) override { return mttick::HostMemDC(GetParentPane(), cx, cy, flag); }
    CTickModeData* GetHostModeData() override { return mttick::HostModeData(GetParentPane()); }
    int GetSupportedToolFlags() override { return 0; }
    BOOL CanUseTool(int) override { return FALSE; }
    CToolMgr* GetToolMgr() override { return nullptr; }
    void OnDataReload() override;
    // One page per wheel turn: a delta that is not a whole, non-zero multiple
    // of 120 does nothing (0); else SB_PAGEUP or SB_PAGEDOWN once (1).
    static int WheelPageCode(short delta);
    // The list-order button with any host that gives settings, not only in
    // a tick pane: the settings' flag toggled, the button's check its
    // opposite, the tip the order a press would give.
    void ApplyLatestAtTop(BOOL toggle, BOOL markPageChanged) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// No drawing tools and no tool manager; the mouse gets default handling
// and the frequency button its two pictures again after a press, a font
// change or a frequency change (a picture left over from hovering goes).
class CMTTickKWnd : public CTickKWnd {
    DECLARE_DYNCREATE(CMTTickKWnd)
public:
    BOOL IsParentReady() override;
    CStockKey* GetStockKey() override { return mttick::HostStockKey(GetParentPane()); }
    CDC* GetMemDC(int cx, int cy, BOOL flag) override { return mttick::HostMemDC(GetParentPane(), cx, cy, flag); }
    CTickModeData* GetHostModeData() override { return mttick::HostModeData(GetParentPane()); }
    int GetSupportedToolFlags() override { return 0; }
    BOOL CanUseTool(int) override { return FALSE; }
    CToolMgr* GetToolMgr() override { return nullptr; }
    // The arrow cursor, then the button's pictures.
    BOOL OnToolMouse(UINT, UINT, int, int) override;
    void OnFontChanged() override;
    void OnFreqCommand(UINT id) override;
    // Repainting is never held back here: nothing waits to be repainted.
    void OnDeferredRepaint() override {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
