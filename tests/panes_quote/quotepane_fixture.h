#pragma once
// A quote-list pane in a pane frame under a frame manager, over the stock
// manager on the simulated exchange with a test clock. The user's lists:
// "Q200", 200 listed stocks in plain order, "QSUB", 30 of them under two
// headings, and "Q300" and "Q301". The service's notifications go through the stock manager's
// notify window to the pane, as in the program.
#include "panes/quotelist/quotelistmodedata.h"
#include "panes/quotelist/quotepanewnd.h"
#include "pane_fixtures.h"
#include "qvstock/qvstock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace panetest {

inline constexpr int kListSize = 200;
// Q300 and Q301: the first 300 and 301 listed stocks.
inline constexpr int kLongListSize = 301;
// Code, name, price, change, ratio, volume, bid, ask, high, low.
inline const char* kFieldList = "1,2,48,78,79,52,49,50,8,9";

class QuotePaneFixture : public sorvik::test::PaneHostFixture {
protected:
    void BeforeStockMgr() override;
    void SetUp() override;
    void TearDown() override;
    // A pane of `rows` x `columns` grids on list `listId` (kind 1), sized so
    // that a grid shows `rowsPerGrid` rows (0: as the height gives).
    CQuotePaneWnd* MakePane(const char* listId, int rows, int columns, int rowsPerGrid, bool showSubTitle = true,
                            int width = 900);
    void TearDownPane();
    // Sends a session event (message 1134, kind 3) with a sub-kind and a text.
    void SendSessionEvent(int subKind, const char* text);

    CQuotePaneWnd* pane = nullptr;
    std::vector<std::string> ids;   // the 200 listed stocks of Q200
};

} // namespace panetest
