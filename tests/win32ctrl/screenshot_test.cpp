// A picture of the sample order dialog with Chinese text, to look at.
#include "ctrl_fixture.h"

#include <QImage>

namespace {

TEST_F(CtrlTest, SampleDialogScreenshot) {
    CDialog dlg(9002u);
    ASSERT_TRUE(dlg.Create(9002u));
    dlg.ShowWindow(SW_SHOW);
    HWND combo = dlg.GetDlgItem(2002)->GetSafeHwnd();
    for (const char* s : {"9801-123456 王小明", "9801-654321 陳大文"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    dlg.CheckDlgButton(2004, BST_CHECKED);
    CListCtrl list;
    // Attaches the CListCtrl to the list the dialog has already made; it is detached again below
    // before the dialog destroys that window.
    ASSERT_TRUE(list.SubclassDlgItem(2007, &dlg));
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list.InsertColumn(0, "時間", LVCFMT_LEFT, 70);
    list.InsertColumn(1, "商品", LVCFMT_LEFT, 110);
    list.InsertColumn(2, "價格", LVCFMT_RIGHT, 70);
    list.InsertColumn(3, "數量", LVCFMT_RIGHT, 60);
    list.InsertColumn(4, "狀態", LVCFMT_LEFT, 80);
    const char* rows[][5] = {
        {"09:01:05", "台積電", "598.00", "2", "全部成交"},
        {"09:03:12", "鴻海", "105.50", "10", "部分成交"},
        {"09:15:40", "聯發科", "1,025.00", "1", "委託中"},
        {"10:20:31", "中華電", "122.00", "5", "已刪單"},
    };
    for (int i = 0; i < 4; ++i) {
        // The row must exist before its other cells can be set: InsertItem fills column 0, the
        // inner loop columns 1 to 4.
        list.InsertItem(i, rows[i][0]);
        for (int c = 1; c < 5; ++c) list.SetItemText(i, c, rows[i][c]);
    }
    // The first pair gives the new state, the second the mask of bits to change; both are needed
    // for row 1 to be drawn selected.
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    win32ui::PumpPendingMessages();
    std::string path = Png("sample-dialog.png");
    ASSERT_TRUE(win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), path.c_str()));
    QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    CRect c;
    dlg.GetClientRect(&c);
    // Only the width is checked; how the text and the grid look is left to the eye.
    EXPECT_EQ(img.width(), c.Width());
    list.UnsubclassWindow();
    dlg.DestroyWindow();
}

} // namespace
