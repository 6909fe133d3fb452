#pragma once
// The order-change dialogs of the trade library: modal dialogs on one working
// order that show it and take its new quantity or new price. OK (IDOK) means
// the customer confirmed and the dialog has written the change into the
// order: the quantity the order keeps into `NewVol` (single units), or the new
// price into `Price`. The caller then sends it with CDealMgr::SendOrder
// (AUTH_CHANGE_VOL or AUTH_CHANGE_PRICE). A value that would be refused is
// worded in a message box and the dialog stays.
#include "qvtrade/order.h"
#include "win32/dlg.h"

enum : int {
    IDC_VTMOD_NEW = 2301,       // the new quantity or price
    IDC_VTMOD_SUMMARY = 2302,   // the order as it stands
};

class COrderModifyBase : public CDialog {
public:
    COrderModifyBase(COrder* order, CWnd* parent, bool price);
    void SetCreditType(int type) { m_creditType = type; }
    bool ChangesPrice() const { return m_price; }

protected:
    BOOL LoadDialogTemplate(DlgTemplateEx& out) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    COrder* m_order;
    bool m_price;
    int m_creditType = 0;
};

// Stock orders: form 0 changes the quantity, form 1 the price.
class COrderModify3 : public COrderModifyBase {
public:
    COrderModify3(COrder* order, CWnd* parent, int form) : COrderModifyBase(order, parent, form == 1) {}
};

// Overseas orders: the quantity the order keeps, in shares (form of the
// overseas report's change command; its price change needs no dialog).
class COrderModify : public COrderModifyBase {
public:
    COrderModify(COrder* order, CWnd* parent) : COrderModifyBase(order, parent, false) {}
};

// Futures and options orders: m_nModifyType 1 changes the quantity, 0 the
// price (read when the dialog is made).
class COrderModifyFutOpt : public COrderModifyBase {
public:
    static int m_nModifyType;
    COrderModifyFutOpt(COrder* order, CWnd* parent) : COrderModifyBase(order, parent, m_nModifyType == 0) {}
};
