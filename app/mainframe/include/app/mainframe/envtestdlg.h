#pragma once
// The environment test report (dialog template 9763): one page about the
// computer and the connection, processor, memory, screen, colour depth,
// operating system, a link to a speed-test page, the quote and message
// servers of the login and the local IP address, each with a short note.
#include "kit/xtpreportrecord.h"
#include "win32/dlg.h"

#include <memory>
#include <string>
#include <vector>

class CDatReportCtrl;
struct CMsgConnection;

inline constexpr UINT kEnvTestingDlgTemplate = 9763;

// One line of the report: item, value and note.
class CEnvTestingData : public CXTPReportRecord {
    DECLARE_DYNAMIC(CEnvTestingData)
public:
    CEnvTestingData() = default;
    CEnvTestingData(const CString& item, const CString& value, const CString& note)
        : m_strItem(item), m_strValue(value), m_strNote(note) {}

    CString m_strItem;
    CString m_strValue;
    CString m_strNote;
};

// The row as shown: the item, the value (a hyperlink over its whole text
// when it is the speed-test text) and the note; the background by the
// row's position: the machine rows red, the system row green, the rest blue.
class CEnvTestingRecord : public CEnvTestingData {
    DECLARE_DYNAMIC(CEnvTestingRecord)
public:
    CEnvTestingRecord(const CString& item, const CString& value, const CString& note);
    void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
    // The background of the row at a position of the report.
    static COLORREF RowColor(int index);
};

class CEnvTestingDlg : public CDialog {
    DECLARE_DYNAMIC(CEnvTestingDlg)
public:
    enum : UINT { IDC_REPORT = 1152 };
    static constexpr int kRowCount = 14;

    explicit CEnvTestingDlg(CWnd* pParent = nullptr);
    ~CEnvTestingDlg() override;

    CDatReportCtrl* GetReport() const { return m_pReport.get(); }
    // The values of the rows, in row order (after the dialog initialised).
    const std::vector<CString>& GetValues() const { return m_values; }

    // The probes behind the values.
    static CString GetCpuBrand();
    static CString GetPhysicalMemoryMB();
    // Probes the report does not show: the processor's vendor text (the 12
    // characters of CPUID leaf 0), a clock estimate in MHz (the time-stamp
    // counter's advance over a 50 ms sleep divided by 50000; 0 on a processor
    // without the counter) and the processor type of the system information.
    static CString GetCpuVendor();
    static DWORD GetCpuClockMHz();
    static DWORD GetProcessorType();
    // The operating system's name and edition by its version numbers,
    // platform id, suite mask, product type (1: a workstation) and processor
    // architecture (9: x64).
    static CString OsNameOf(DWORD major, DWORD minor, DWORD platformId, WORD productType, WORD architecture);
    static CString OsEditionOf(DWORD major, DWORD minor, WORD suiteMask, WORD productType);
    static CString GetOsText();
    // The note of the memory row for the operating-system text.
    static UINT MemoryNoteFor(const CString& osText);
    // The three message servers of the login ("name[address:port]"), at
    // most three, empty entries for the missing ones.
    static std::vector<CString> MessageServerTexts();
    // The same texts from a list of the manager's channels, in its order.
    static std::vector<CString> MessageServerTexts(const std::vector<const CMsgConnection*>& connections);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    BOOL OnInitDialog() override;
    void OnHyperlink(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void LayoutReport();
    BOOL SetupColumns();
    void ClearReport();
    void CollectValues();
    void FillReport();

    std::unique_ptr<CDatReportCtrl> m_pReport;
    std::vector<CString> m_values;
};
