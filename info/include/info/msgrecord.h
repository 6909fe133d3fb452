#pragma once
// System messages: the short notices the service pushes to the logged-in
// terminal, filed one XML file per calendar day in the folder "MsgRec" beside
// the program, and the system message window that lists them.
//
// Day file: "MSGREC<yyyymmdd>.xml", root MsgRec, one Msg element per message
// in filing order, with the attributes IDType, ID, AppID and the elements
// Source, SeqNo, Title, Content, Link, Time. The declaration names "big5" for
// the traditional edition (area "TW" or empty) and "gb2312" otherwise.
//
// The window (template 238) is a modeless report of every filed message,
// grouped by age (earlier years, months, days, today), newest messages added
// as they arrive; its notice button opens the system-notice page.
#include "kit/xtpreportcontrol.h"
#include "kit/xtpreportrecord.h"
#include "kit/xtpreportrecorditem.h"
#include "kit/xtbutton.h"
#include "kit/xtresize.h"
#include "win32/afxcoll.h"
#include "win32/timeutil.h"

#include <functional>
#include <utility>

// One system message.
struct SysMsgRecord {
    CString Title;
    CString Content;
    CString Link;
    CString Source;
    CString SeqNo;
    COleDateTime Time{1899, 12, 30, 0, 0, 0};
    CString ID;
    CString IDType;
    CString AppID;
};

// The folder of the day files ("<program folder>\MsgRec\").
CString GetMsgRecFolder();
// Creates the folder when it is missing.
void EnsureMsgRecFolder();
// The day file of a date in a folder.
CString MsgRecFileName(const CString& folder, const COleDateTime& day);

// Load (`load` TRUE): frees what `records` holds (SysMsgRecord pointers), then
// appends one new record per message of every day file in the folder; the
// caller owns them. Store: appends each record to the day file of its Time (a
// Time that is not valid becomes the present moment, in the caller's record);
// the records stay the caller's. `area` chooses the files' encoding.
void ExchangeMsgRecords(BOOL load, CPtrArray* records, const char* area);
void ExchangeMsgRecords(BOOL load, CPtrArray* records, const char* area, const CString& folder);
// Frees the records an array holds and empties it.
void FreeMsgRecords(CPtrArray* records);

// The time column of a row: "%Y/%m/%d %H:%M:%S", grouped by its age.
class CMsgRecordItemDate : public CXTPReportRecordItemDateTime {
    DECLARE_DYNCREATE(CMsgRecordItemDate)
public:
    CMsgRecordItemDate();
    explicit CMsgRecordItemDate(const COleDateTime& time);
    // 38996 an earlier year, 38997 an earlier month, 38998 an earlier day,
    // 38999 the present day, the fields compared one by one against now.
    int GetGroupCaptionID(CXTPReportColumn* pColumn) override;
    static int GroupCaptionOf(const COleDateTime& item, const COleDateTime& now);
};

// One row: the title, the time and the text as its preview; the row owns its
// message (none for a row made empty).
class CMsgRecord : public CXTPReportRecord {
    DECLARE_DYNCREATE(CMsgRecord)
public:
    CMsgRecord();
    explicit CMsgRecord(SysMsgRecord* record);
    ~CMsgRecord() override;

    // Rows of identity kind "1" grey, all others pink; the preview keeps the
    // report's colours.
    void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
    void DoPropExchange(CXTPPropExchange* pPX) override { CXTPReportRecord::DoPropExchange(pPX); }
    virtual void CreateEmptyItems();
    const SysMsgRecord* GetRecord() const { return m_record; }
    static COLORREF BackColorOf(const CString& idType);

private:
    void AddItems(const CString& title, const COleDateTime& time, const CString& text);
    SysMsgRecord* m_record = nullptr;
};

class CMsgRecordDlg : public CXTResizeDialog {
    DECLARE_DYNAMIC(CMsgRecordDlg)
public:
    static constexpr UINT kTemplate = 238;
    static constexpr UINT kReportId = 6966;
    static constexpr UINT kNoticeButton = 6965;

    explicit CMsgRecordDlg(CWnd* pParent = nullptr);
    ~CMsgRecordDlg() override;

    void SetNoticeUrl(const char* address) { m_noticeUrl = address ? address : ""; }
    // Where the id of the first trading service comes from (the frame
    // manager's trade connection); none gives an empty id.
    void SetTradeServiceIdSource(std::function<CString()> source) { m_tradeServiceId = std::move(source); }
    const CString& GetNoticeUrl() const { return m_noticeUrl; }
    // The window is made on first use (the parent given), restored and
    // brought to the front; FALSE when it cannot be made.
    BOOL ShowDialog(CWnd* pParent);
    // One row per record, in order; the rows take the records. FALSE (the
    // records stay the caller's) while the window has never been shown.
    BOOL AddRecords(CPtrArray* records);
    void LoadRecords();
    // The notice page's address as opened: "@TSID" replaced by the first
    // trading service's id; empty while no address is set.
    CString BuildNoticeAddress() const;
    CXTPReportControl& GetReport() { return m_report; }
    // The close (1) and notice (6965) buttons, in the kit's look.
    CXTButton& GetCloseButton() { return m_btnClose; }
    CXTButton& GetNoticeButton() { return m_btnNotice; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

protected:
    void OnNoticePage();
    void OnPaint();
    LRESULT OnQueryDragIconMsg(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    CString m_noticeUrl;
    std::function<CString()> m_tradeServiceId;
    CXTButton m_btnClose;
    CXTButton m_btnNotice;
    CXTPReportControl m_report;
    HICON m_hIcon = nullptr;
};
