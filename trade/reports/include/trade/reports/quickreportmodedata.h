#pragma once
// CQuickReportModeData: the settings of a quick report pane (mode 15), kept
// in the page XML as the pane's "Mode" element: which report the pane shows
// (the kind, "Layout"), the two splitter ratios ("PaneRatio" "y,x"), the
// options of the mini trade view ("MiniTradeDealType", "MiniSyncType",
// "SyncTradeBar") and the pane's fonts.
//
// Kinds (the value of "Layout"):
//    0 stock orders           1 stock fills            2 stock orders, second set
//    3 stock holdings         4 futures open interest  5 overseas holdings
//    6, 7 web views (normalised to 0)                  8 mini trade
//    9 overseas orders       10 overseas fills        11 futures orders
//   12 futures fills         13 holdings of the account's first market
//   14 overseas orders, second set                    15 futures orders, second set
//   16 stock fills, second set                        17 overseas fills, second set
//   18 futures fills, second set                      19 futures privileges (normalised to 0)
//
// The kind the user chose (the stored kind) and the kind the pane shows are
// kept apart: after every load the shown kind is fitted to the markets the
// active trading service's account can trade (AdjustLayoutToAccount), and
// saving writes the stored kind, so a page saved while logged in to another
// account (or not yet logged in) keeps what the user chose.
#include "pages/modes/modedata.h"
#include "pages/modes/quickreportsettings.h"

class CQuickReportModeData : public CModeData, public IQuickReportSettings {
    DECLARE_DYNCREATE(CQuickReportModeData)
public:
    CQuickReportModeData();

    static constexpr int kMaxKind = 19;
    static constexpr int kMaxDealType = 6;

    // Splitter ratios (kept, not used by the quick report's one grid);
    // values outside 0..1 are taken as 0.
    void SetPaneRatioY(double ratio);
    double GetPaneRatioY() const { return m_dRatioY; }
    void SetPaneRatioX(double ratio);
    double GetPaneRatioX() const { return m_dRatioX; }

    // The kind the pane shows.
    int GetLayout() const override { return m_nShownLayout; }
    // The kind the user chose, as saved.
    int GetStoredLayout() const { return m_nLayout; }
    // Stores 0..19 as both the chosen and the shown kind; other values are ignored.
    void SetLayout(int kind);

    int GetMiniTradeDealType() const { return m_nMiniTradeDealType; }
    // Stores 0..6; other values are ignored.
    void SetMiniTradeDealType(int type);
    int GetMiniSyncType() const { return m_nMiniSyncType; }
    // -1 (no sync) and 0 (both ways) are stored as given, the one-way values
    // 1 and 2 as -1; others change nothing. A stored value sets SyncTradeBar
    // (1 for 0, 0 for -1).
    void SetMiniSyncType(int type);
    int GetSyncTradeBar() const { return m_nSyncTradeBar; }
    // The pane preference switches: the record keeps SyncTradeBar (what the
    // pane preference dialog shows for the pane); setting it goes through
    // SetMiniSyncType (on: both ways, off: no sync), so the two stay one.
    BOOL GetPaneSwitch(int which, int& on) const override;
    BOOL SetPaneSwitch(int which, int on) override;

    // Kinds 6, 7 and 19 become 0, a deal type outside 0..6 becomes 0 and a
    // sync type outside -1..0 becomes -1 (chosen and shown kind alike). The
    // fonts are left as they are.
    void Normalize() override;
    void CopyFrom(const CModeData& other) override;
    // FALSE without a set. Writes the fonts (while initialised), "PaneRatio"
    // ("%f,%f"), "Layout" (the chosen kind), "MiniTradeDealType",
    // "MiniSyncType" (-1 unless SyncTradeBar), "SyncTradeBar" (only when set)
    // and the user switches.
    BOOL Save(IAttrSet* set, int version) override;
    // FALSE without a set. Every attribute is optional; one that is missing,
    // unreadable or out of range gives its default (kind 0, ratios 0, deal
    // type 0, SyncTradeBar 0, sync type -1 without SyncTradeBar and 0 with
    // it). Then the shown kind is fitted to the account.
    BOOL Load(IAttrSet* set, int version) override;

    // Fits the shown kind to the active trading service's account (see the
    // two-argument form); the edit-system-page start-up switch keeps every kind.
    void AdjustLayoutToAccount();
    // Starts from the chosen kind. Unless `editSystemPage`, with `support` the
    // account's market bits (1 stock, 2 futures and options, 16 overseas):
    // without overseas, overseas orders (9, 14) show stock orders (0), overseas
    // fills (10, 17) stock fills (1), overseas holdings (5) stock holdings (3)
    // or else futures open interest (4) when those are supported; the
    // account's holdings (13) become stock (3), else futures (4), else
    // overseas (5) as supported. Only the shown kind changes.
    void AdjustLayoutToAccount(int support, bool editSystemPage);

    // "y,x": split at the first comma, the part before is Y, the part after
    // X (0 without a comma); a part that is not a number within 0..1 gives 0.
    static void ParsePaneRatio(const CString& text, double& y, double& x);

private:
    double m_dRatioY = 0.0;
    double m_dRatioX = 0.0;
    int m_nLayout = 0;       // chosen (saved)
    int m_nShownLayout = 0;  // fitted to the account
    int m_nMiniTradeDealType = 0;
    int m_nMiniSyncType = -1;
    int m_nSyncTradeBar = 0;
};
