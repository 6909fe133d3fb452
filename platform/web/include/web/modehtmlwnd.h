#pragma once
// CModeHtmlWnd: the HTML control of the message windows. Its notifications
// go to an owner window when one is set, else to its parent.
#include "web/qvhtmlctrl.h"

class CModeHtmlWnd : public CQVHtmlCtrl {
    DECLARE_DYNAMIC(CModeHtmlWnd)

public:
    CModeHtmlWnd();
    ~CModeHtmlWnd() override;

    void SetOwnerWnd(CWnd* owner);
    CWnd* GetOwnerWnd() const;

protected:
    HWND NotifyTarget() const override;

private:
    HWND m_hOwner = nullptr;
};
