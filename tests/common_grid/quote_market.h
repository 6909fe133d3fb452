#pragma once
// The simulated market at 10:30 of a trading day with the stock manager over
// it, the dark colour preset, the text and digit fonts of the quote windows,
// the keys of 20 listed stocks, and a quote grid that paints them with
// DrawQuoteFieldCell. Shared by the quote-grid picture and the cell benchmark.
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/controls/gridbasewnd.h"
#include "common/paint/quotecell.h"
#include "common/stock/stockmgr.h"
#include "common/paint/texthelpers.h"
#include "quote/vdapi.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtitle/qvtitle.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "sim/quotemarket.h"

#include <memory>
#include <string>
#include <vector>

namespace quotemarket {

inline constexpr int kDate = 20240605;
inline constexpr int kSymbols = 20;
// The columns of the quote grid.
inline const std::vector<int> kFields = {1, 2, 48, 78, 79, 52, 49, 50, 8, 9, 6};

class QuoteMarket {
public:
    // `folder`: the user data folder of the stock manager.
    explicit QuoteMarket(const std::string& folder) {
        sorvik::res::InstallResourceLoaders();
        sim::SetQuoteExchange(kDate, kDate);
        VDSetClock(&clock);
        failure = "quote service";
        if (!VDInit(nullptr, "", "", "") || !VDInitData("", "test", "TW")) return;
        VDRTConnectInfo info;
        if (!VDRTConnect(&info)) return;
        VDPump();
        mgr = new CStockMgr;
        mgr->SetUserDataFolder(folder.c_str());
        failure = "stock manager";
        if (!mgr->Init()) return;
        g_pStockMgr = mgr;
        CColorSet::LoadPresets(kColorSetResourceId);
        scheme.SelectPreset(0);
        fonts.Init();
        failure = "fonts";
        if (!fonts.GetFont(FONT_TEXT, "", 16, &textFont) || !fonts.GetFont(FONT_DIGIT, "", 16, &digitFont)) return;
        textFont->AddRef();
        digitFont->AddRef();
        SymbolInfo* records = nullptr;
        int count = 0;
        failure = "symbols";
        if (!mgr->GetSymbolListMgr()->GetSymbolInfos(1, 1, &records, &count)) return;
        for (int i = 0; i < count && static_cast<int>(keys.size()) < kSymbols; ++i) {
            auto key = std::make_unique<CStockKey>();
            if (!key->Setup(records[i].id)) continue;
            ids.emplace_back(key->GetID());
            keys.push_back(std::move(key));
        }
        delete[] records;
        // Half an hour of trading, so that the last prices have a direction.
        for (int step = 0; step < 30; ++step) {
            clock.Advance(60 * 1000);
            VDPump();
        }
        for (auto& key : keys) key->UpdateQuote();
        ok = static_cast<int>(keys.size()) == kSymbols;
        failure = ok ? "" : "keys";
    }
    ~QuoteMarket() {
        keys.clear();
        if (textFont) textFont->Release();
        if (digitFont) digitFont->Release();
        fonts.Term();
        if (mgr) {
            g_pStockMgr = nullptr;
            mgr->Fini();
            delete mgr;
        }
        VDFini();
        VDSetClock(nullptr);
    }
    QuoteMarket(const QuoteMarket&) = delete;
    QuoteMarket& operator=(const QuoteMarket&) = delete;

    CFontRef* FontOf(int field) const { return IsTextField(field) ? textFont : digitFont; }

    // The paint record of one cell.
    QuoteCellPaint Cell(CDC* dc, int row, int field, const RECT& rect, CString* text) {
        QuoteCellPaint c;
        c.pDC = dc;
        c.pColorSet = &scheme;
        c.nField = field;
        c.nDataRow = row;
        c.pKey = keys[static_cast<size_t>(row)].get();
        c.pRowIds = &ids;
        c.rcText = {rect.left + 2, rect.top, rect.right - 2, rect.bottom};
        c.rcCell = rect;
        c.pFont = FontOf(field);
        c.pText = text;
        c.bChangeTriangle = TRUE;
        c.bStatusMark = TRUE;
        c.bColorRule = TRUE;
        c.bNameSpacing = TRUE;
        return c;
    }

    bool ok = false;
    const char* failure = "";   // the step that failed
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};
    CStockMgr* mgr = nullptr;
    CColorSet scheme;
    CFontMgr fonts;
    CFontRef* textFont = nullptr;
    CFontRef* digitFont = nullptr;
    std::vector<std::unique_ptr<CStockKey>> keys;
    std::vector<CString> ids;
};

// A grid of the market's symbols, one row each, a column per field.
class QuoteGrid : public CGridBaseWnd {
public:
    explicit QuoteGrid(QuoteMarket& market) : m_market(market) {
        SetFixedColumnCount(2);
        SetColorSet(&market.scheme);
    }
    void AddQuoteColumns() {
        for (int field : kFields) {
            const int width = field == 2 ? 104 : field == 1 ? 80 : field == 52 ? 84 : 72;
            AddColumn(m_market.mgr->GetTitleMgr()->GetFieldName(field), width);
        }
    }
    int GetTextHeight() override { return m_market.digitFont->GetHeight(); }
    void DrawBackground(CDC* dc, const RECT* area) override {
        dc->FillSolidRect(area, m_market.scheme.GetColor(CLR_BACKGROUND));
    }
    void DrawHeaderCell(int column, const RECT* cell, CDC* dc) override {
        CFont* old = dc->SelectObject(m_market.textFont->GetFont());
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        const COLORREF oldColour = dc->SetTextColor(m_market.scheme.GetColor(CLR_CAPTION));
        RECT r = *cell;
        dc->DrawText(GetColumn(column)->title, &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        dc->SetTextColor(oldColour);
        dc->SetBkMode(oldMode);
        dc->SelectObject(old);
    }
    void DrawCell(int row, int column, const RECT* cell, CDC* dc) override {
        if (row >= static_cast<int>(m_market.keys.size())) return;
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        QuoteCellPaint c = m_market.Cell(dc, row, kFields[static_cast<size_t>(column)], *cell, nullptr);
        c.pWnd = this;   // prices compare with the reference through the grid's main frame
        DrawQuoteFieldCell(c);
        dc->SetBkMode(oldMode);
    }

private:
    QuoteMarket& m_market;
};

} // namespace quotemarket
