// A form view: controls from a template inside a frame's view, data exchange
// at the first update, the dialog keyboard.
#include "ctrl_fixture.h"

#include "win32/formview.h"

namespace {

const char* kOrderForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<dialog id="9101" width="200" height="60" style="WS_CHILD">
  <control id="IDC_STATIC" class="Static" x="7" y="9" width="30" height="8" text="價格"/>
  <control id="3101" class="Edit" x="40" y="7" width="60" height="13" style="WS_BORDER|WS_TABSTOP"/>
  <control id="3102" class="Edit" x="40" y="24" width="60" height="13" style="WS_BORDER|WS_TABSTOP"/>
  <control id="1" class="Button" x="110" y="7" width="50" height="14" text="下單" style="BS_DEFPUSHBUTTON|WS_TABSTOP"/>
</dialog>)";

class OrderForm : public CFormView {
    DECLARE_DYNCREATE(OrderForm)
public:
    CString m_price = "612.5";
    OrderForm() : CFormView(9101u) {}

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 3101, m_price); }
};
IMPLEMENT_DYNCREATE(OrderForm, CFormView)

TEST_F(CtrlTest, FormViewHoldsTheTemplateControlsAndExchangesData) {
    std::string err;
    ASSERT_TRUE(AfxRegisterDialogTemplate(kOrderForm, &err)) << err;
    CCreateContext ctx{};
    ctx.m_pNewViewClass = RUNTIME_CLASS(OrderForm);
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "委託", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 300), nullptr, nullptr, 0, &ctx));
    frame->InitialUpdateFrame(nullptr, TRUE);
    win32ui::PumpPendingMessages();
    auto* form = dynamic_cast<OrderForm*>(frame->GetActiveView() ? frame->GetActiveView() : frame->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_TRUE(form);
    CWnd* price = form->GetDlgItem(3101);
    CWnd* qty = form->GetDlgItem(3102);
    ASSERT_TRUE(price && qty && form->GetDlgItem(1));
    // The first update put the member into its control.
    EXPECT_EQ(TextOf(*price), "612.5");
    // Controls are placed in dialog units of the template's font, in order.
    CRect pr, qr;
    price->GetWindowRect(&pr);
    qty->GetWindowRect(&qr);
    EXPECT_EQ(pr.left, qr.left);
    EXPECT_GT(qr.top, pr.bottom - 2);
    // Tab moves between the form's controls.
    price->SetFocus();
    // The key goes down in the price; the window system gives its release to
    // the control that has the focus then.
    win32ui::SimulateKey(*price, VK_TAB, true);
    win32ui::SimulateKey(*qty, VK_TAB, false);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(::GetFocus(), qty->GetSafeHwnd());
    // Typed values come back into the member.
    price->SetWindowText("613");
    ASSERT_TRUE(form->UpdateData(TRUE));
    EXPECT_EQ(std::string(form->m_price), "613");
    frame->DestroyWindow();
}

} // namespace
