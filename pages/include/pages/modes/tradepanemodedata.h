#pragma once
// Settings of the trade pane (mode 17): the address the pane shows, a text
// that goes with it, and a few numbers and a rectangle kept for the pane. The
// record keeps nothing in the page's file: saving writes no attribute and
// loading reads none, so a loaded record has its defaults.
#include "pages/modes/modedata.h"

class CTarvelTradePaneModeData : public CModeData {
    DECLARE_DYNCREATE(CTarvelTradePaneModeData)
public:
    CTarvelTradePaneModeData();

    void CopyFrom(const CModeData& other) override;
    // With a text that holds no "?<![CDATA" and an address of the form
    // "page?query", the text becomes "query?text".
    void Normalize() override;
    BOOL Save(IAttrSet* set, int version) override;
    BOOL Load(IAttrSet* set, int version) override;

    CString GetAddress() const { return m_address; }
    void SetAddress(const CString& address) { m_address = address; }
    CString GetText() const { return m_text; }
    void SetText(const CString& text) { m_text = text; }
    int GetOption() const { return m_option; }
    int GetNumber() const { return m_number; }
    int GetValue() const { return m_value; }
    CRect GetRect() const { return m_rect; }
    int GetValue2() const { return m_value2; }

private:
    CString m_address = "about:blank";
    int m_option = 1;
    CString m_text;
    int m_number = 25220;
    int m_value = 0;
    CRect m_rect;
    int m_value2 = 0;
};
