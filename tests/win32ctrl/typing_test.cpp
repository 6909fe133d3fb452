// Typing into edits through character messages (a subclass's OnChar decides
// what is typed) and owner-drawn combo boxes measured and drawn by their parent.
#include "ctrl_fixture.h"

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QWidget>

#include "test_home.h"

namespace {

// Takes digits, one '.', and Backspace; refuses the rest, as the program's
// number edits do.
class NumberEdit : public CEdit {
public:
    std::string refused;

protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
        CString text;
        GetWindowText(text);
        bool ok = (nChar >= '0' && nChar <= '9') || nChar == VK_BACK || (nChar == '.' && text.Find('.') < 0);
        if (!ok) {
            refused.push_back(static_cast<char>(nChar));
            return;
        }
        CEdit::OnChar(nChar, nRepCnt, nFlags);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(NumberEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

struct Typed {
    UINT vk;
    const char* text;
};

struct FilterCase {
    const char* name;
    std::vector<Typed> keys;
    const char* expected;
};

const FilterCase kFilterCases[] = {
    {"Digits", {{'1', "1"}, {'2', "2"}, {'3', "3"}}, "123"},
    {"LettersRefused", {{'1', "1"}, {'A', "a"}, {'B', "B"}, {'2', "2"}}, "12"},
    {"OneDecimalPoint", {{'1', "1"}, {VK_DECIMAL, "."}, {'5', "5"}, {VK_DECIMAL, "."}, {'0', "0"}}, "1.50"},
    {"ChineseRefused", {{'X', "台"}, {'7', "7"}}, "7"},
    {"BackspaceThroughOnChar", {{'4', "4"}, {'5', "5"}, {VK_BACK, "\b"}, {'6', "6"}}, "46"},
};

class EditFilterTest : public CtrlTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(EditFilterTest, SubclassOnCharDecidesWhatIsTyped) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    MakeControl(parent, WC_EDIT, WS_BORDER | ES_AUTOHSCROLL, 31, 10, 10, 160, 24);
    NumberEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(31, &parent));
    edit.SetFocus();
    for (const Typed& k : GetParam().keys) Key(edit, k.vk, k.text);
    EXPECT_EQ(TextOf(edit), GetParam().expected);
    edit.UnsubclassWindow();
    parent.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Keys, EditFilterTest, ::testing::ValuesIn(kFilterCases),
                         [](const ::testing::TestParamInfo<FilterCase>& i) { return std::string(i.param.name); });

TEST_F(CtrlTest, UnfilteredEditTypesCharactersAndKeepsItsKeys) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    HWND e = MakeControl(parent, WC_EDIT, WS_BORDER | ES_AUTOHSCROLL, 32, 10, 10, 160, 24);
    SetFocus(e);
    Key(e, 'A', "a");
    Key(e, 'X', "台");
    Key(e, 'B', "b");
    EXPECT_EQ(TextOf(e), "a台b");
    // Moves stay the widget's: Home then a character types at the start.
    Key(e, VK_HOME);
    Key(e, 'Z', "z");
    EXPECT_EQ(TextOf(e), "za台b");
    // A character message sent by the program types too (wide code point or bytes).
    SendMessage(e, WM_CHAR, 0x80A1, 1);  // 股
    EXPECT_EQ(TextOf(e), "z股a台b");
    EXPECT_TRUE(parent.Has(WM_COMMAND, 32, EN_CHANGE));

    // Upper-case edits and multi-line edits go the same way.
    HWND up = MakeControl(parent, WC_EDIT, WS_BORDER | ES_UPPERCASE, 33, 10, 40, 160, 24);
    SetFocus(up);
    Key(up, 'Q', "q");
    EXPECT_EQ(TextOf(up), "Q");
    HWND ml = MakeControl(parent, WC_EDIT, WS_BORDER | ES_MULTILINE, 34, 10, 70, 160, 60);
    SetFocus(ml);
    Key(ml, 'M', "m");
    Key(ml, 'X', "行");
    EXPECT_EQ(TextOf(ml), "m行");
    parent.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Owner-drawn combo boxes

class LineWidthCombo : public CComboBox {
public:
    std::vector<int> measured;  // item ids asked for
    std::vector<std::pair<int, UINT>> drawn;  // item id, state

    void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
        measured.push_back(static_cast<int>(mis->itemID));
        mis->itemHeight = static_cast<int>(mis->itemID) == -1 ? 20 : 14 + static_cast<UINT>(mis->itemData);
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        drawn.emplace_back(static_cast<int>(dis->itemID), dis->itemState);
        CDC* dc = CDC::FromHandle(dis->hDC);
        CRect r(dis->rcItem);
        dc->FillSolidRect(&r, RGB(255, 255, 255));
        if (static_cast<int>(dis->itemID) < 0) return;
        // A line as thick as the item's value, in blue.
        int w = static_cast<int>(dis->itemData);
        int mid = (r.top + r.bottom) / 2;
        dc->FillSolidRect(r.left + 4, mid - w / 2, r.Width() - 8, w, RGB(0, 0, 255));
    }
};

TEST_F(CtrlTest, OwnerDrawnComboMeasuresAndDrawsEachItem) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop(240, 200));
    LineWidthCombo combo;
    // This parent takes WM_DRAWITEM itself; it hands it to the combo's DrawItem.
    parent.onDrawItem = [&combo](DRAWITEMSTRUCT* dis) { combo.DrawItem(dis); };
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE, CRect(10, 10, 150, 200), &parent, 61));
    win32ui::PumpPendingMessages();
    // The selection field is measured when the box is made.
    ASSERT_FALSE(combo.measured.empty());
    EXPECT_EQ(combo.measured.front(), -1);
    // Without CBS_HASSTRINGS the value given is the item; each is measured as it comes.
    for (int w : {1, 2, 4}) combo.AddString(reinterpret_cast<LPCSTR>(static_cast<INT_PTR>(w)));
    EXPECT_EQ(combo.measured, (std::vector<int>{-1, 0, 1, 2}));
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.GetItemData(2), 4u);
    EXPECT_EQ(combo.GetItemHeight(1), 16);
    EXPECT_EQ(combo.GetItemHeight(-1), 20);
    EXPECT_EQ(combo.SetItemHeight(0, 30), 0);
    EXPECT_EQ(combo.GetItemHeight(0), 30);
    EXPECT_EQ(combo.GetItemHeight(1), 16);

    // The closed box draws the chosen item in its field (ODS_COMBOBOXEDIT).
    combo.SetCurSel(2);
    combo.Invalidate();
    sorvik::test::TempHome home;
    std::string png = home.str() + "/combo.png";
    ASSERT_TRUE(win32ui::RenderWindowToPng(parent.GetSafeHwnd(), png.c_str()));
    bool fieldDrawn = false;
    for (auto& [id, state] : combo.drawn)
        if (id == 2 && (state & ODS_COMBOBOXEDIT)) fieldDrawn = true;
    EXPECT_TRUE(fieldDrawn);
    QImage img(QString::fromStdString(png));
    ASSERT_FALSE(img.isNull());
    // The 4-pixel blue line crosses the middle of the field.
    CRect wr;
    combo.GetWindowRect(&wr);
    parent.ScreenToClient(&wr);
    int blue = 0;
    for (int y = wr.top; y < wr.bottom; ++y) {
        QColor c = img.pixelColor(wr.left + 30, y);
        if (c.blue() > 200 && c.red() < 60 && c.green() < 60) ++blue;
    }
    EXPECT_EQ(blue, 4);
    parent.DestroyWindow();
}

TEST_F(CtrlTest, FixedOwnerDrawnComboMeasuresOnce) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop(240, 200));
    LineWidthCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, CRect(10, 10, 150, 200),
                             &parent, 62));
    combo.AddString("紅");
    combo.AddString("綠");
    EXPECT_EQ(combo.measured, (std::vector<int>{-1, 0}));
    EXPECT_EQ(combo.GetItemHeight(0), 14);
    CString t;
    combo.GetLBText(1, t);
    EXPECT_EQ(std::string(t), "綠");
    parent.DestroyWindow();
}

} // namespace

namespace {

// Records the input-method messages and characters an edit gets.
class ImeEdit : public CEdit {
public:
    std::vector<std::string> seen;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_IME_STARTCOMPOSITION) seen.push_back("start");
        if (message == WM_IME_ENDCOMPOSITION) seen.push_back("end");
        if (message == WM_CHAR && wParam >= 0x80) seen.push_back("byte");
        return CEdit::WindowProc(message, wParam, lParam);
    }
};

TEST_F(CtrlTest, InputMethodTextArrivesAsCharactersBetweenCompositionMessages) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    MakeControl(parent, WC_EDIT, WS_BORDER, 35, 10, 10, 160, 24);
    ImeEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(35, &parent));
    edit.SendMessage(EM_SETIMESTATUS, EMSIS_COMPOSITIONSTRING, EIMES_CANCELCOMPSTRINFOCUS | EIMES_COMPLETECOMPSTRKILLFOCUS);
    EXPECT_EQ(edit.SendMessage(EM_GETIMESTATUS, EMSIS_COMPOSITIONSTRING), EIMES_CANCELCOMPSTRINFOCUS | EIMES_COMPLETECOMPSTRKILLFOCUS);
    edit.SetFocus();
    win32ui::PumpPendingMessages();
    QWidget* typing = QApplication::focusWidget();
    ASSERT_TRUE(typing);
    QInputMethodEvent composing(QStringLiteral("ㄊㄞ"), {});
    QApplication::sendEvent(typing, &composing);
    QInputMethodEvent done;
    done.setCommitString(QStringLiteral("台"));
    QApplication::sendEvent(typing, &done);
    // Three UTF-8 bytes of 台 as character messages, between start and end.
    EXPECT_EQ(edit.seen, (std::vector<std::string>{"start", "byte", "byte", "byte", "end"}));
    EXPECT_EQ(TextOf(edit), "台");
    edit.UnsubclassWindow();
    parent.DestroyWindow();
}

} // namespace
