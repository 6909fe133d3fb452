// The option T-quote's geometry on the simulated exchange: the title line
// with the product slot and the two quote strips, the header band, the split
// of the rows into call side, middle column and put side, where the month (or
// strike) choice, the scroll bar and the rotation button stand, the column
// widths of the values on show, and the remembered first row of a series.
#include "panes/option/optionmodedata.h"
#include "panes/option/optionpanewnd.h"
#include "dizi/fontref.h"
#include "qvstock/qvstock.h"
#include "option_fixture.h"

#include <gtest/gtest.h>

namespace {

class OptionLayoutTest : public optiontest::OptionFixture {
protected:
    COptionPaneWnd* MakePane(int width, int height, const std::function<void(COptionModeData&)>& more = {},
                             std::initializer_list<UINT> columns = {49u, 50u, 48u, 78u, 52u, 114u, 151u}) {
        return MakeTxoPane(width, height, columns, [&](COptionModeData& data) {
            data.SetCycleMode(0);
            if (more) more(data);
        });
    }

    CRect ItemRect(UINT id) {
        CWnd* wnd = pane->GetDlgItem(static_cast<int>(id));
        return wnd ? ChildRect(*wnd) : CRect();
    }

    int DigitWidth(const CString& text) {
        return pane->GetDigitFont()->CalcTextSizeCached(nullptr, text).cx;
    }
};

} // namespace

TEST_F(OptionLayoutTest, TitleBandAndSidesShareTheWidth) {
    GrantExchange("4");
    ASSERT_NE(MakePane(1300, 500), nullptr);
    // The product combo fills the first 160-pixel slot; the title follows it.
    ASSERT_TRUE(Shown(pane->GetProductCombo()));
    const CRect product = ChildRect(pane->GetProductCombo());
    const CRect title = pane->GetTitleRect();
    EXPECT_EQ(product.left, 4);
    EXPECT_EQ(product.Width(), 160);
    EXPECT_EQ(title.left, pane->GetFrameRect().left + 165);
    CRect client;
    pane->GetClientRect(&client);
    EXPECT_EQ(pane->GetFrameRect().left, client.left + 1);
    EXPECT_EQ(pane->GetFrameRect().right, client.right - 1);
    EXPECT_EQ(pane->GetFrameRect().bottom, pane->GetBodyRect().bottom + 1);

    // The index strip is as wide as its quote; the futures stand centred in
    // what it leaves of the title.
    CStockKey* spot = pane->GetMainPool().GetPoolStockKey(pane->GetSpotID().GetString());
    CStockKey* futures = pane->GetMainPool().GetPoolStockKey(pane->GetFuturesID().GetString());
    ASSERT_NE(spot, nullptr);
    ASSERT_NE(futures, nullptr);
    const CRect spotStrip = pane->GetSpotQuoteRect();
    EXPECT_EQ(spotStrip.left, title.left);
    EXPECT_EQ(spotStrip.Width(), pane->MeasureQuoteStrip(spot));
    const CRect futuresStrip = pane->GetFuturesQuoteRect();
    EXPECT_EQ(futuresStrip.left,
              spotStrip.right + (title.Width() - spotStrip.Width() - pane->MeasureQuoteStrip(futures)) / 2);
    EXPECT_EQ(futuresStrip.right, title.right);
    // The names' hot spots: from a strip's left edge over the name drawn
    // 4 pixels into it.
    CFontRef* larger = pane->GetSettings()->GetLargerFont(0);
    const CRect spotName = pane->HitTestName(CPoint(spotStrip.left + 2, spotStrip.CenterPoint().y));
    EXPECT_EQ(pane->GetHotName(), 1);
    EXPECT_EQ(spotName.left, spotStrip.left);
    EXPECT_EQ(spotName.Width(), 4 + larger->CalcTextSizeCached(nullptr, spot->GetName()).cx + 1);
    EXPECT_TRUE(pane->GetFuturesNameRect().IsRectEmpty());
    pane->HitTestName(CPoint(futuresStrip.left + 2, futuresStrip.CenterPoint().y));
    EXPECT_EQ(pane->GetHotName(), 2);
    EXPECT_EQ(pane->GetFuturesNameRect().left, futuresStrip.left);
    EXPECT_TRUE(pane->GetSpotNameRect().IsRectEmpty());
    EXPECT_TRUE(pane->HitTestName(CPoint(spotStrip.left, title.bottom + 5)).IsRectEmpty());
    EXPECT_EQ(pane->GetHotName(), 0);

    // The rows start under the header band; both sides are equally wide and
    // the middle column takes what is left over.
    const CRect body = pane->GetBodyRect();
    const CRect band = pane->GetHeaderBandRect();
    EXPECT_EQ(band.top, title.bottom);
    EXPECT_EQ(body.top, band.bottom);
    const CRect call = ChildRect(pane->GetGrid(TRUE));
    const CRect put = ChildRect(pane->GetGrid(FALSE));
    const CRect middle = pane->GetMiddleRect();
    EXPECT_EQ(call.Width(), put.Width());
    EXPECT_EQ(call.right, middle.left);
    EXPECT_EQ(middle.right, put.left);
    EXPECT_GE(middle.Width(), pane->GetMiddleWidth());
    EXPECT_LE(middle.Width(), pane->GetMiddleWidth() + 1);

    // The month choice stands in the middle header cell.
    const CRect month = ChildRect(pane->GetMonthCombo());
    const CRect middleHeader = pane->GetMiddleHeaderRect();
    EXPECT_GE(month.left, middleHeader.left);
    EXPECT_LE(month.right, middleHeader.right);
    EXPECT_GE(month.top, middleHeader.top);

    // More rows than fit: the scroll bar runs from the grids' top to the
    // rotation button at the body's foot.
    ASSERT_GT(pane->GetRowSet()->GetRowCount(), pane->GetPageRows());
    const CRect bar = ItemRect(COptionPaneWnd::kScrollBarId);
    const CRect cycle = ItemRect(COptionPaneWnd::kCycleButtonId);
    EXPECT_EQ(bar.left, body.right - 16);
    EXPECT_EQ(bar.top, call.top);
    EXPECT_EQ(bar.bottom, body.bottom - 16);
    EXPECT_EQ(cycle.left, body.right - 16);
    EXPECT_EQ(cycle.top, body.bottom - 16);
    EXPECT_EQ(cycle.Width(), 16);
    EXPECT_EQ(cycle.Height(), 16);
    EXPECT_EQ(put.right, bar.left);
    SavePicture(pane->m_hWnd, "option_layout_type1", true);
}

TEST_F(OptionLayoutTest, QuotePanelWidensTheFrameMargin) {
    ASSERT_NE(MakePane(1300, 700, [](COptionModeData& d) { d.m_showQuote = 1; }), nullptr);
    CRect client;
    pane->GetClientRect(&client);
    EXPECT_EQ(pane->GetFrameRect().left, client.left + 3);
    EXPECT_EQ(pane->GetFrameRect().top, client.top + 3);
    EXPECT_EQ(pane->GetFrameRect().right, client.right - 3);
    EXPECT_EQ(pane->GetFrameRect().bottom, pane->GetBodyRect().bottom + 1);
}

TEST_F(OptionLayoutTest, ByStrikeTheChoiceStandsOnTheGridsTitleRow) {
    ASSERT_NE(MakePane(1300, 500, [](COptionModeData& d) { d.SetType(2); }), nullptr);
    ASSERT_FALSE(pane->IsTransposed());
    const CRect strike = ChildRect(pane->GetMonthCombo());
    const CRect middle = pane->GetMiddleRect();
    // The caption of the middle header stays free; the combo takes the
    // grids' title row of the middle column.
    EXPECT_GE(strike.top, pane->GetMiddleHeaderRect().bottom);
    EXPECT_EQ(strike.top, pane->GetGridHeaderRect().top + 2);
    EXPECT_GE(strike.left, middle.left);
    EXPECT_LE(strike.right, middle.right);
    // Every month label fits between the row buttons.
    const int buttons = 2 * pane->GetRowButtonWidth();
    for (COptContract* c : pane->GetRowSet()->arrCalls) {
        CString label;
        label.Format("%d/%s", c->key.nYear, c->key.szMonth);
        EXPECT_LE(DigitWidth(label) + buttons, middle.Width()) << label.GetString();
    }
    SavePicture(pane->m_hWnd, "option_layout_by_strike", true);
}

TEST_F(OptionLayoutTest, ValueColumnsFitTheirWidestTextOnShow) {
    ASSERT_NE(MakePane(1300, 500, {}, {49u, 2u, 114u}), nullptr);
    ASSERT_GT(pane->GetVisibleIDs().GetSize(), 0);
    // The names of the contracts on show are wider than any number template.
    const int nameWidth = pane->ValueColumnWidth(2);
    for (INT_PTR i = 0; i < pane->GetVisibleIDs().GetSize(); ++i) {
        CStockKey* key = pane->GetContractPool().GetPoolStockKey(pane->GetVisibleIDs()[i].GetString());
        ASSERT_NE(key, nullptr);
        EXPECT_GE(nameWidth, DigitWidth(key->GetName()) + 4) << key->GetName().GetString();
    }
    EXPECT_GT(nameWidth, DigitWidth("999.99") + 4);
    // Templates by field: the Greeks' four decimals, the derived columns.
    EXPECT_GE(pane->ValueColumnWidth(145), DigitWidth("99.9999") + DigitWidth("0") / 2 + 4);
    EXPECT_GE(pane->ValueColumnWidth(1002), DigitWidth("9999999") + DigitWidth("0") / 2 + 4);
    // A title wider than its values widens the column.
    EXPECT_GE(pane->HeaderTextWidth(114), pane->GetTextFont()->CalcTextSizeCached(nullptr, pane->GetColumnTitle(114)).cx);
}

TEST_F(OptionLayoutTest, ARememberedRowNearTheEndKeepsTheLastPageFull) {
    ASSERT_NE(MakePane(1300, 500), nullptr);
    const CString label = pane->GetSeries().MonthAt(0)->Label();
    const int rows = pane->GetRowSet()->GetRowCount();
    DropPane();
    struct Case {
        CString info;
        bool atEnd;
    };
    // Rotation on: the money row is not centred over the remembered row.
    for (const Case& c : {Case{"1," + label + ",1000", true}, Case{"1," + label + "W2,1000", false}}) {
        SCOPED_TRACE(c.info.GetString());
        prepare = [&](COptionModeData& d) {
            d.SetActiveItem("1," + label);
            d.SetScrollPosInfo(c.info);
            d.SetCycleMode(1);
        };
        ASSERT_NE(MakeTxoPane(1300, 500, {49u, 50u, 48u}, [](COptionModeData&) {}), nullptr);
        ASSERT_LT(pane->GetPageRows(), rows);
        if (c.atEnd)
            EXPECT_EQ(pane->GetTopRow(), rows - pane->GetPageRows());
        else
            EXPECT_EQ(pane->GetTopRow(), 0) << "another series' row is not this one's";
        EXPECT_EQ(pane->GetSettings()->GetScrollPosInfo(), "1," + label + "," + std::to_string(pane->GetTopRow()).c_str());
        DropPane();
    }
}

TEST_F(OptionLayoutTest, NewSettingsKeepTheChosenMonth) {
    ASSERT_NE(MakePane(1300, 500), nullptr);
    ASSERT_GE(pane->GetMonthCombo().GetCount(), 2);
    Choose(pane->GetMonthCombo(), 1);
    COptionModeData edited;
    edited.CopyFrom(*pane->GetSettings());
    edited.m_showArbitrage = 1;
    pane->ApplyModeData(&edited);
    EXPECT_EQ(pane->GetGroupSel(), 1);
    EXPECT_EQ(pane->GetSettings()->GetActiveItem(), "1," + pane->GetSeries().MonthAt(1)->Label());
    EXPECT_TRUE(pane->IsArbitrage());
}

TEST_F(OptionLayoutTest, RotationTicksWorkOnlyWhenThereIsMoreThanAPage) {
    ASSERT_NE(MakePane(1300, 500, [](COptionModeData& d) { d.SetCycleMode(1); }), nullptr);
    const int page = pane->GetPageRows();
    ASSERT_GT(pane->GetRowSet()->GetRowCount(), page);
    CQVTwoStateBtn& cycle = pane->GetCycleButton();
    EXPECT_TRUE(cycle.IsWindowEnabled());
    EXPECT_EQ(cycle.GetCheck(), 1);
    pane->ScrollToRow(0);
    auto tick = [&] { pane->SendMessage(WM_TIMER, COptionPaneWnd::kRotationTimer, 0); };
    tick();
    EXPECT_EQ(pane->GetTopRow(), page);
    // Under an open menu a tick does nothing.
    pane->SetMenuOpen(TRUE);
    tick();
    EXPECT_EQ(pane->GetTopRow(), page);
    pane->SetMenuOpen(FALSE);

    // Every row on one page (the months of a strike): the button is off and
    // a tick leaves the rows.
    DropPane();
    ASSERT_NE(MakePane(1300, 500, [](COptionModeData& d) {
                  d.SetCycleMode(1);
                  d.SetType(2);
              }),
              nullptr);
    ASSERT_LE(pane->GetRowSet()->GetRowCount(), pane->GetPageRows());
    EXPECT_FALSE(pane->GetCycleButton().IsWindowEnabled());
    EXPECT_EQ(pane->GetCycleButton().GetCheck(), 0);
    tick();
    EXPECT_EQ(pane->GetTopRow(), 0);
}
