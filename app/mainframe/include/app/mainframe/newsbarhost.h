#pragma once
// The bar docked at the bottom of the main frame that holds the news bar
// window (CNewsBarWnd, id 9230) and keeps its height in step with the news
// bar's settings: rows times the row height plus 6 pixels. It is created
// docked and hidden with its frame; the news bar window inside it is made
// later (MakeNews, when the frame first needs it); the frame's news-bar
// switch shows it.
#include "common/controls/qvdockframe.h"
#include "common/paint/fontmgr.h"
#include "info/newsbarwnd.h"
#include "win32/afxext.h"

class CFrameWnd;

class CNewsBarHost : public CFloatDialogBar {
    DECLARE_DYNAMIC(CNewsBarHost)
public:
    enum : UINT { kTemplateId = 9486 };
    CNewsBarHost();
    ~CNewsBarHost() override;

    // Creates the bar from the frame's dialog bar template and docks it
    // hidden at the bottom; the news bar window takes `settings` now and is
    // made by MakeNews.
    BOOL Create(CFrameWnd* frame, UINT titleId, UINT barId, const CFontSet* fonts, const CNewsBarModeData* settings);
    // Makes the news bar window inside the bar (its title, grid and buttons)
    // once; TRUE when it is there.
    BOOL MakeNews();
    BOOL IsNewsMade() const { return m_news.m_hWnd != nullptr; }
    // Reloads the headlines, then AdjustHeight with the frame's settings,
    // forced, and the colours.
    void Refresh();
    // Hands the news bar new settings: its filter is rebuilt when the
    // choices differ; the height follows when the rows or the choices
    // changed, or always with `force`; the bar is shown or hidden as the
    // frame's switch says.
    void AdjustHeight(const CNewsBarModeData* settings, BOOL force);
    CNewsBarWnd* GetNewsBarWnd() { return &m_news; }
    BOOL IsReady() const { return m_ready; }
    int GetDockedHeight() const { return m_dockSize.cy; }

    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void LayoutNews();
    void UpdateDockedWidth();

    CFrameWnd* m_frame = nullptr;
    CFontSet m_fonts;
    CNewsBarWnd m_news;
    BOOL m_ready = FALSE;
};
