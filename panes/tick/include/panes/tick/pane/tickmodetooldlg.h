#pragma once
// The tool strip of the tick mode (template 25201): a symbol bar in which the
// pane's symbol is typed (in the place of placeholder 651), and five drop-down
// buttons: 741 the inspector drawing tool on or off (command 7163 to the main
// frame), 742 the price axis labels ("YLabel" 1 or 2), 743 the scale
// ("YScale" 1 to 5), 744 the title ("ShowTitle") and 745 the benchmarks
// ("ShowBenchmark"). Each change the user makes to the strip's copy of the
// settings is told to the parent once (message 2024).
#include "pages/modes/modetooldlg.h"
#include "panes/tick/pane/tickmodedata.h"

#include <array>
#include <memory>

class CQVSymbolEditToolBar;

class CTickModeToolDlg : public CBaseModeToolDlg {
    DECLARE_DYNCREATE(CTickModeToolDlg)
public:
    static constexpr UINT kTemplate = 25201;
    static constexpr int kPlaceholder = 651;
    static constexpr int kFirstButton = 741;   // 741 .. 745
    static constexpr int kButtonCount = 5;
    static constexpr UINT kSymbolBarId = 8162;
    static constexpr UINT kCmdInspector = 7163;   // drawing-tool command of tool 13
    static constexpr int kInspectorTool = 13;

    explicit CTickModeToolDlg(CWnd* parent = nullptr);
    ~CTickModeToolDlg() override;

    BOOL CreateDlg(CWnd* parent) override;
    // Takes a copy of a tick record (any other record is ignored) and shows
    // its symbol.
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }
    void PrintToDC(CDC* dc, int scale) override;
    void InitControls() override;

    CQVSymbolEditToolBar* GetSymbolBar() const { return m_symbolBar.get(); }
    CDropMenuButton* GetButton(int id) const;
    const CString& GetSymbol() const { return m_symbol; }
    // The menu's answer to a click of a button, as the user chose it (0: none).
    void OnButton(UINT id);
    // The symbol bar's text: the symbol it stands for becomes the record's
    // when it differs from the present one.
    void OnSymbolEntered(NMHDR* pNMHDR, LRESULT* pResult);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSize(UINT type, int cx, int cy);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT ctlColor);
    DECLARE_MESSAGE_MAP()

private:
    void CreateSymbolBar();
    void RefreshSymbol();
    // The chosen item of a button's menu after checking `checked`.
    UINT ChooseFrom(CDropMenuButton& button, UINT checked);

    CTickModeData m_record;
    std::unique_ptr<CQVSymbolEditToolBar> m_symbolBar;
    std::array<std::unique_ptr<CDropMenuButton>, kButtonCount> m_buttons;
    CString m_symbol;
    BOOL m_symbolShown = FALSE;
};
