#pragma once
// The floating quick-trade dialog: one quick-trade window over its whole
// client area, a font and size that follow the settings' font size, an
// always-on-top switch in the system menu, and the risk warning the customer
// accepts before the first dialog opens after start-up or a trade logout.
#include "trade/quicktradewnd.h"

#include "dizi/ownerdrawcaptiondlg.h"

#include <memory>

inline constexpr UINT WM_QT_DIALOG_CLOSING = 0x5D7;  // to the parent: wParam the dialog
inline constexpr UINT WM_QT_DIALOG_GONE = 0x5D9;     // to the parent: wParam the dialog, lParam its settings
inline constexpr UINT WM_QT_ENABLE_TRADE = 0x70A;    // wParam 1 enables the quick-trade window

class CQuickTradeDlg3 : public COwnerDrawCaptionDlg {
public:
    static constexpr UINT kTemplateId = 244;
    static constexpr UINT kWindowId = 6631;
    static constexpr UINT kCmdTopMost = 16;

    explicit CQuickTradeDlg3(HICON icon = nullptr, CWnd* pParent = nullptr);
    ~CQuickTradeDlg3() override;

    // Creates the dialog modeless; `slot` (0-4) numbers its title.
    BOOL CreateDlg(CWnd* pParent, int slot);

    // The risk warning: 1 when the customer accepted it or none was pending.
    static int ShowMsg(CWnd* owner, int hotKeys);
    // Whether the next opening shows the risk warning (at start and after a
    // trade logout).
    static BOOL IsWarningPending();
    // A trade logout: the next opening shows the risk warning again.
    static void ArmRiskWarning();

    int OpenWithSettings(const QTModeData* settings);
    int MergeSettings(const QTModeData* settings);
    int SetConnectionState(const void* login, int connected);
    void FitToFontSize();
    void ApplyTopMost(int notify);
    void ToggleTopMost();
    CQuickTradeWnd3* GetQuickWnd() const { return m_pWnd.get(); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int MinHeight() const;

    HICON m_hIcon;
    std::unique_ptr<CQuickTradeWnd3> m_pWnd;
    CFont m_font;
    int m_nSlot = 0;
};
