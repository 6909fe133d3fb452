#pragma once
// The advance/decline pane's settings dialog (mode 3): one page (dialog 305)
// on a working copy of the pane's CAdvModeData. The chart (AdvID 1 to 10),
// one chart or two (Type), overlapping curves (AdvID 1 only), the title, the
// line width and the font. The chart, Type, Overlap, title and font size go
// into the record as their controls change; the line width and the faces
// when OK is pressed.
#include "dizi/qvcombos.h"
#include "pages/modes/advmodedata.h"
#include "pages/modes/modesheet.h"

class CAdvDisplayPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 305;
    static constexpr UINT kFirstChartText = 44005;
    CAdvDisplayPage() : CModePropertyPage(kTemplate) {}
    ~CAdvDisplayPage() override;

    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    CComboBox& GetChartCombo() { return m_chart; }
    CComboBox& GetLineWidthCombo() { return m_lineWidth; }
    CComboBox& GetSizeCombo() { return m_size; }

    void OnChartChanged();
    void OnSizeChanged();
    void OnTitleClicked();
    void OnOverlapClicked();
    void OnTypeClicked();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CAdvModeData* Record() const;

    CButton m_one;
    CButton m_two;
    CButton m_title;
    CButton m_overlap;
    CComboBox m_size;
    CComboBox m_chart;
    CComboBox m_textFace;
    CComboBox m_digitFace;
    CQvLineWidthComboBox m_lineWidth;
};

class CAdvModeSheet : public CModePropertySheet {
public:
    explicit CAdvModeSheet(CWnd* pane);
    ~CAdvModeSheet() override;

    CAdvModeData& GetRecord() { return m_record; }
    CAdvDisplayPage& GetDisplayPage() { return m_page; }

    BOOL OnInitDialog() override;
    void OnRestoreDefault() override;
    BOOL OnSaveAsDefault() override;

private:
    CAdvModeData m_record;
    CAdvDisplayPage m_page;
};
