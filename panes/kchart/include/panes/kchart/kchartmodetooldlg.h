#pragma once
// The tool strip of the K-line chart mode (template 25210): label 650, a
// symbol bar in the place of placeholder 651 whose typed symbol becomes the
// settings copy's, button 741 with the chart frequencies (menu 9675) and
// button 742 with the drawing tools (menu 19, without command 6208). A
// frequency chosen is stored (also the current one) and told to the parent
// (message 2024); a drawing tool chosen goes to the main frame as its command
// (7150 + tool id), the settings untouched.
#include "chart/kchartmodedata.h"
#include "pages/modes/modetooldlg.h"

#include <memory>

class CQVSymbolEditToolBar;

class CKChartModeToolDlg : public CBaseModeToolDlg {
    DECLARE_DYNCREATE(CKChartModeToolDlg)
public:
    static constexpr UINT kTemplate = 25210;
    static constexpr int kLabel = 650;
    static constexpr int kPlaceholder = 651;
    static constexpr int kFreqButton = 741;
    static constexpr int kToolButton = 742;
    static constexpr UINT kSymbolBarId = 8162;
    static constexpr UINT kFreqMenu = 9675;
    static constexpr UINT kToolMenu = 19;

    explicit CKChartModeToolDlg(CWnd* parent = nullptr);
    ~CKChartModeToolDlg() override;

    BOOL CreateDlg(CWnd* parent) override;
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }
    void PrintToDC(CDC* dc, int scale) override;
    void InitControls() override;
    void OnLayout(int cx, int cy) override;

    // The command of a chart frequency (0 for none) and the frequency of a
    // command (8 for none, the lowest frequency when several share it).
    static UINT FreqCommand(int freq);
    static int FreqOfCommand(UINT command);
    // The command of a drawing tool (0 for none).
    static UINT ToolCommand(int tool);

    CQVSymbolEditToolBar* GetSymbolBar() const { return m_symbolBar.get(); }
    CDropMenuButton* GetFreqButton() const { return m_freqButton.get(); }
    CDropMenuButton* GetToolButton() const { return m_toolButton.get(); }
    const CString& GetSymbol() const { return m_symbol; }
    void OnFreqButton();
    void OnToolButton();
    void OnSymbolEntered(NMHDR* pNMHDR, LRESULT* pResult);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSize(UINT type, int cx, int cy);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT ctlColor);
    DECLARE_MESSAGE_MAP()

private:
    void CreateSymbolBar();
    void RefreshSymbol();
    // Replaces a button's menu by the first pop-up of a menu resource.
    static void LoadButtonMenu(CDropMenuButton& button, UINT menuId);

    CModeToolLabel m_label;
    CKChartModeData m_record;
    std::unique_ptr<CQVSymbolEditToolBar> m_symbolBar;
    CString m_symbol;
    std::unique_ptr<CDropMenuButton> m_toolButton;
    std::unique_ptr<CDropMenuButton> m_freqButton;
    CFont m_labelFont;
    BOOL m_symbolShown = FALSE;
};
