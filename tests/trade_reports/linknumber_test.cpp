// The number cell whose links are underlined once more under the place each
// link was drawn, in the grid's link colour; a cell without links draws no
// line.
#include "trade/reports/linknumberitem.h"

#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportcontrol.h"
#include "kit/xtpreportpaintmanager.h"
#include "kit/xtpreportrecord.h"
#include "kit/xtpreportrecorditem.h"
#include "kit/xtpreportrow.h"
#include "qvreport/qvreport.h"
#include "win32/afxwin.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

namespace {

// Draws two number cells with the same value, one with a hyperlink and one without, into a white
// memory bitmap and reads the pixels back. Each cell is drawn by its own OnDrawCaption, not by a
// repaint of the grid, so the test sets the cell rectangles and the font itself. The link's hot
// spot, read after the drawing, says where the extra line has to be.
TEST(ReportLinkNumber, UnderlinesEachLinkBelowItsDrawnPlace) {
    win32ui::EnsureTestApplication();
    qvReportInit();
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr));
    CXTPReportControl ctrl;
    ASSERT_TRUE(ctrl.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 260, 60), &owner, 6947));
    ctrl.AddColumn(new CXTPReportColumn(0, "數量", 120, FALSE));
    ctrl.AddColumn(new CXTPReportColumn(1, "金額", 120, FALSE));
    auto* linked = new CReportRecordItemLinkNumber;
    linked->SetValue(1500);
    linked->AddHyperlink(new CXTPReportHyperlink(0, 4));
    auto* plain = new CReportRecordItemLinkNumber;
    plain->SetValue(1500);
    auto* rec = new CXTPReportRecord;
    rec->AddItem(linked);
    rec->AddItem(plain);
    ctrl.AddRecord(rec);
    ctrl.Populate();
    CXTPReportPaintManager* paint = ctrl.GetPaintManager();
    ASSERT_NE(paint, nullptr);
    const COLORREF link = RGB(0, 0, 200);
    // The custom colour differs from the black text and the white ground, so a pixel that matches
    // it was drawn for the link.
    paint->m_clrHyperlink.SetCustomValue(link);

    CClientDC screen(&ctrl);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 240, 30));
    // The old bitmap is kept to be selected back at the end: GDI does not delete a bitmap that is
    // still selected into a device context.
    CBitmap* old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 240, 30, RGB(255, 255, 255));
    auto draw = [&](CXTPReportRecordItem* item, int column, CRect cell) {
        XTP_REPORTRECORDITEM_DRAWARGS args;
        args.pDC = &dc;
        args.pControl = &ctrl;
        args.pRow = ctrl.GetRows()->GetAt(0);
        args.pColumn = ctrl.GetColumns()->GetAt(column);
        args.pItem = item;
        args.rcItem = cell;
        XTP_REPORTRECORDITEM_METRICS m;
        m.pFont = paint->GetTextFont();
        m.clrForeground = RGB(0, 0, 0);
        m.strText = item->GetCaption(args.pColumn);
        item->OnDrawCaption(&args, &m);
    };
    draw(linked, 0, CRect(0, 0, 120, 24));
    draw(plain, 1, CRect(120, 0, 240, 24));
    const CRect spot = linked->GetHyperlinks()->GetAt(0)->m_rcHyperSpot;
    ASSERT_GT(spot.Width(), 0) << "the link was drawn";
    // The row under the spot must lie inside the bitmap, whose rows run from 0 to 29.
    ASSERT_LT(spot.bottom, 30);
    // Right and bottom of a rectangle are exclusive: the row at spot.bottom is the first one under
    // the link, and its last column is spot.right - 1.
    for (int x = spot.left; x < spot.right; ++x)
        EXPECT_EQ(dc.GetPixel(x, spot.bottom), link) << x;
    EXPECT_NE(dc.GetPixel(spot.right, spot.bottom), link) << "as wide as the link";
    for (int x = 120; x < 240; ++x)
        EXPECT_NE(dc.GetPixel(x, spot.bottom), link) << "no link, no line: " << x;
    dc.SelectObject(old);
    ctrl.DestroyWindow();
    owner.DestroyWindow();
}

} // namespace
