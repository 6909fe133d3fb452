#pragma once
// The main frame's message window: a bar floating in a small frame of its own
// that shows one news headline (or one piece of a symbol's news) as an HTML
// page, with seven buttons along the top: save as HTML file, print, send by
// mail, larger font, smaller font, default font and close.
//
// The headline lists of the news panes (Type 1) and the news ticker hand it
// the headline the user opens, with a line of links to its related symbols
// (SetMessage). The page is built from a style sheet of the window's own
// colour scheme (preset 2) and font size (the NewsFont system value), the
// links and the story as the news service gives it.
#include "common/controls/qvdockframe.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "info/mapifunctions.h"
#include "common/stock/newscage.h"
#include "qvstock/qvdefs.h"
#include "win32/afxext.h"

#include <memory>
#include <string>
#include <vector>

class CQVHtmlCtrl;
class CQVIconButton;
class CFileDialog;
class CHtmlExternal;

// The style sheet of the page: background colour 41 and text colour 21 of the
// scheme, the face and the pixel size, for BODY and TABLE alike; links in
// the link colour 23.
CString BuildMsgStyleSheet(COLORREF background, COLORREF text, COLORREF link, const CString& face, int size);
// The page of an item: the style sheet in the head (none when the body brings
// its own look, "<DIV id=z-rud>"), then the extra text (trimmed on the right)
// and two line breaks when there is one, then the body; every
// "[SORVIK.HTMLSERVER]" in it becomes `htmlServer`.
CString BuildMsgPage(const CString& styleSheet, const CString& body, const CString& extra,
                     const CString& htmlServer = CString());
// The line of links to a headline's related symbols ("id,id,..."): string
// 62635, then "name(id)" in a TarvelEvent link for every symbol the symbol
// table names (names and ids HTML-escaped); empty when none is known.
CString BuildMsgSymbolLinks(const CString& symbolsText);
// The file a save writes: ".htm" added unless the name ends in it (any case).
CString MsgSaveFileName(const CString& chosen);
// The folder of the file a mail carries: the temporary folder, else the
// user's templates folder (made when missing), else the program's folder.
std::string MsgMailFolder(const std::string& tempFolder, const std::string& templatesFolder,
                          const std::string& programFolder);

class CMsgHtmlBuilder : public CFloatDialogBar {
    DECLARE_DYNAMIC(CMsgHtmlBuilder)
public:
    enum : UINT {
        kTemplateId = 9486,
        kHtmlId = 9580,
        kSaveId = 9590,
        kPrintId = 9591,
        kMailId = 9592,
        kLargerId = 9593,
        kSmallerId = 9594,
        kDefaultFontId = 9595,
        kCloseId = 9596,
        kFocusMsg = 0x52E,
        kEventLinkMsg = 0x52F,
        kShowAgainMsg = 0x532,
        kIdleMsg = 0x606,
    };
    static constexpr int kButtonCount = 7;

    CMsgHtmlBuilder();
    ~CMsgHtmlBuilder() override;

    // Creates the bar in `frame` floating in a frame of its own, hidden,
    // titled by string `titleId`; `fonts` (or none) gives the faces, the
    // NewsFont system value the size.
    BOOL Create(CFrameWnd* frame, UINT titleId, UINT barId, CFontSet* fonts);

    // Shows a headline with an extra text above it (the related-symbol
    // links; HTML). Nothing happens without a record.
    void SetMessage(const NewsHeadlineRecord* record, LPCSTR extra);
    // Shows one piece of a symbol's news. Nothing happens without a record.
    void SetStockNews(const QVStockNews* record);
    // Shows one piece of a symbol's news, asking the quote service for that
    // item's day (the record's symbol and date, one day); without a record
    // the item shown is dropped.
    void ShowStockNews(const QVStockNews* record);
    // Selects preset 2 of the window's colour scheme again and re-applies the
    // page's style.
    void ReapplyColors();

    // ---- state (also read by tests) ----
    const NewsHeadlineRecord& GetHeadline() const { return m_headline; }
    const CString& GetDetailText() const { return m_detail; }
    BOOL HasDetail() const { return m_hasDetail; }
    const CString& GetPageHtml() const { return m_page; }
    const CString& GetShownTitle() const { return m_title; }
    const CString& GetExtraText() const { return m_extra; }
    int GetFontSize() { return m_fonts.GetSize(); }
    BOOL IsSaving() const { return m_saving; }
    CQVHtmlCtrl* GetHtml() const { return m_html; }
    CQVIconButton* GetButton(int i) const { return i >= 0 && i < kButtonCount ? m_buttons[i] : nullptr; }
    CColorSet& GetScheme() { return m_scheme; }
    CString BuildStyle();
    // Writes the detail text into `path` (".htm" added when missing); FALSE
    // when the file cannot be written.
    BOOL SaveDetailTo(const CString& path);
    // Hands the shown page to the desktop's mail program as a private file;
    // FALSE when that could not start.
    BOOL SendByMail();
    // The mail program the window sends with (looked for when it is made).
    CMapiFunctions& GetMailFunctions() { return m_mail; }
    // Font commands: one step larger (+1), smaller (-1) or the default (0).
    void ChangeFont(int step);

    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // The buttons are the bar's own commands, always available.
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

protected:
    void OnSize(UINT type, int cx, int cy);
    // Arrow and page keys reach the page as scroll steps.
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnDestroy();
    void OnSave();
    void OnPrint();
    void OnMail();
    void OnLarger() { ChangeFont(1); }
    void OnSmaller() { ChangeFont(-1); }
    void OnDefaultFont() { ChangeFont(0); }
    void OnCloseBar();
    LRESULT OnQuoteNotify(WPARAM, LPARAM);
    LRESULT OnFocusPage(WPARAM, LPARAM);
    LRESULT OnEventLink(WPARAM, LPARAM);
    LRESULT OnShowAgain(WPARAM, LPARAM);
    LRESULT OnIdle(WPARAM, LPARAM);
    LRESULT OnOtherLink(WPARAM, LPARAM);
    LRESULT OnEventMenu(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // Makes the page control on first use; FALSE when it cannot be made.
    BOOL CreatePageControl();
    void ClearItem();
    void RenderHeadline();
    void RenderStockNews();
    void RenderPage(const CString& title, const CString& body, const CString& extra);
    void ReapplyStyle();
    void LayoutButtons(int cx, int cy);
    void PlaceFrame(BOOL show);
    // In the frame manager's mini mode (the main frames hidden) the frame
    // goes to a tenth of the screens' width and a quarter of their height,
    // enabled; TRUE when it did.
    BOOL PlaceForMiniMode();
    CFrameWnd* HostFrame() const;

    CFontSet m_fonts;
    CQVHtmlCtrl* m_html = nullptr;
    CQVIconButton* m_buttons[kButtonCount] = {};
    NewsHeadlineRecord m_headline{};
    QVStockNews m_stockNews{};
    int m_stockNewsHandle = 0;
    CString m_detail;
    BOOL m_hasDetail = FALSE;
    CColorSet m_scheme;
    CString m_extra;
    BOOL m_saving = FALSE;
    CFileDialog* m_saveDialog = nullptr;
    CFrameWnd* m_host = nullptr;
    CString m_page;
    CString m_title;
    BOOL m_registered = FALSE;
    std::vector<std::string> m_mailFiles;   // removed when the window goes
    CMapiFunctions m_mail;
    // The page's host callbacks: a finished page shows the window again.
    std::unique_ptr<CHtmlExternal> m_callbacks;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The message window of the main frame that holds `wnd` (the first main
// frame's when `wnd` has none); null when there is no such window.
CMsgHtmlBuilder* FindMsgHtmlBuilder(CWnd* wnd);
