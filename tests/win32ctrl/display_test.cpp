// The real modal paths (nested loop, Qt message box), shown on the offscreen
// platform while each test answers them itself.
#include "ctrl_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

// Modal windows are shown while a test lives, as they are on a display.
class ShownModal : public CtrlTest {
protected:
    void SetUp() override {
        CtrlTest::SetUp();
        previous_ = win32ui::ShowModalWindowsOffscreen(true);
        ASSERT_FALSE(win32ui::NobodyToAnswer());
    }
    void TearDown() override {
        win32ui::ShowModalWindowsOffscreen(previous_);
        CtrlTest::TearDown();
    }
    bool previous_ = false;
};

class TimedDialog : public CDialog {
public:
    TimedDialog() : CDialog(9001u) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetTimer(1, 100, nullptr);
        return TRUE;
    }
    void OnTimer(UINT_PTR) {
        KillTimer(1);
        SetDlgItemText(1001, "計時");
        PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    CString name;
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1001, name); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TimedDialog, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(ShownModal, RealModalLoopRunsUntilEndDialog) {
    TimedDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.name, "計時");
}

TEST_F(ShownModal, RealMessageBoxReturnsThePressedButton) {
    QTimer::singleShot(200, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w))
                for (QAbstractButton* b : box->buttons())
                    if (b->text().contains(QStringLiteral("否"))) b->click();
    });
    EXPECT_EQ(MessageBox(nullptr, "要儲存嗎?", "確認", MB_YESNOCANCEL), IDNO);
}

} // namespace
