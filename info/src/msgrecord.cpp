// The system message store and the system message window.
#include "info/msgrecord.h"

#include "common/base/qvcpathmgr.h"
#include "common/base/appservices.h"
#include "kit/xtppropexchange.h"
#include "kit/xtpreportpaintmanager.h"
#include "kit/xtpreportcolumn.h"
#include "resources/strings.h"
#include "win32/app.h"
#include "win32/fileapi.h"
#include "win32/files.h"
#include "win32/wnddc.h"
#include "zirevu/qvcutil.h"
#include "win32/icon.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

constexpr UINT kStrColumnTitle = 38995;
constexpr UINT kStrColumnTime = 38994;
constexpr UINT kStrNoticeTitle = 37093;
constexpr UINT kStrNoItems = 37473;
constexpr UINT kStrNoGroupBy = 37474;
constexpr UINT kDialogIcon = 2;
constexpr UINT kMsgQueryDragIcon = 0x0037;
constexpr const char* kTimeFormat = "%Y/%m/%d %H:%M:%S";

CString LoadText(UINT id) { return CStrUtil::LoadResourceString(id); }

} // namespace

// ---- the store ----------------------------------------------------------------------------------

CString GetMsgRecFolder()
{
    CString base = GetQvcPathMgr().GetInstallDir();
    if (base.IsEmpty())
        base = win32::HomeProgramFolder().c_str();
    if (!base.IsEmpty() && base[base.GetLength() - 1] != '\\' && base[base.GetLength() - 1] != '/')
        base += "\\";
    return base + "MsgRec\\";
}

void EnsureMsgRecFolder()
{
    const CString folder = GetMsgRecFolder();
    if (!CQvcUtil::IsDir(folder))
        ::SHCreateDirectoryEx(nullptr, folder, nullptr);
}

CString MsgRecFileName(const CString& folder, const COleDateTime& day)
{
    CString name;
    name.Format("%sMSGREC%s.xml", folder.GetString(), day.Format("%Y%m%d").GetString());
    return name;
}

void FreeMsgRecords(CPtrArray* records)
{
    if (!records)
        return;
    for (INT_PTR i = 0; i < records->GetSize(); ++i)
        delete static_cast<SysMsgRecord*>(records->GetAt(i));
    records->RemoveAll();
}

void ExchangeMsgRecords(BOOL load, CPtrArray* records, const char* area)
{
    ExchangeMsgRecords(load, records, area, GetMsgRecFolder());
}

void ExchangeMsgRecords(BOOL load, CPtrArray* records, const char* area, const CString& folder)
{
    if (!records)
        return;
    if (load) {
        FreeMsgRecords(records);
        std::error_code ec;
        const std::filesystem::path dir(win32::NativePath(folder.GetString()));
        // The day files by name, as the system's folder listing gives them:
        // the earlier days first.
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            if (!entry.is_regular_file(ec))
                continue;
            const std::string name = entry.path().filename().string();
            if (name.size() < 6 || CString(name.substr(0, 6).c_str()).CompareNoCase("MSGREC") != 0)
                continue;
            files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path& file : files) {
            CXTPPropExchangeXMLNode root(TRUE, nullptr, "MsgRec");
            if (!root.LoadFromFile(file.string().c_str()))
                continue;
            CXTPPropExchangeEnumeratorPtr messages(root.GetEnumerator("Msg"));
            POSITION pos = messages->GetPosition();
            while (pos) {
                CXTPPropExchangeSection msg(messages->GetNext(pos));
                auto* record = new SysMsgRecord;
                PX_String(&msg, "IDType", record->IDType);
                PX_String(&msg, "ID", record->ID);
                PX_String(&msg, "AppID", record->AppID);
                PX_String(&msg, "Source", record->Source);
                PX_String(&msg, "SeqNo", record->SeqNo);
                PX_String(&msg, "Title", record->Title);
                PX_String(&msg, "Content", record->Content);
                PX_String(&msg, "Link", record->Link);
                PX_DateTime(&msg, "Time", record->Time);
                record->Content.Trim();
                records->Add(record);
            }
        }
        return;
    }
    CString region = area && *area ? area : "TW";
    const CString encoding = region == "TW" ? "big5" : "gb2312";
    for (INT_PTR i = 0; i < records->GetSize(); ++i) {
        auto* record = static_cast<SysMsgRecord*>(records->GetAt(i));
        if (!record)
            continue;
        if (record->Time.GetStatus() != COleDateTime::valid)
            record->Time = COleDateTime::GetCurrentTime();
        const std::string path = win32::NativePath(MsgRecFileName(folder, record->Time).GetString());
        CXTPPropExchangeXMLNode msg(FALSE, nullptr, "Msg");
        msg.SetCompactMode(TRUE);
        msg.UseDefaultOnSave(FALSE);
        for (auto* text : {&record->IDType, &record->ID, &record->AppID}) {
            CString value = *text;
            PX_String(&msg, text == &record->IDType ? "IDType" : text == &record->ID ? "ID" : "AppID", value);
        }
        msg.SetCompactMode(FALSE);
        CString source = record->Source, seq = record->SeqNo, title = record->Title, content = record->Content,
                link = record->Link;
        PX_String(&msg, "Source", source);
        PX_String(&msg, "SeqNo", seq);
        PX_String(&msg, "Title", title);
        PX_String(&msg, "Content", content);
        PX_String(&msg, "Link", link);
        COleDateTime time = record->Time;
        PX_DateTime(&msg, "Time", time);
        CXTPPropExchangeXMLNode root(TRUE, nullptr, "MsgRec");
        root.LoadFromFile(path.c_str());   // absent or unreadable: an empty root
        root.SetEncoding(encoding);
        if (root.PutSection(&msg))
            root.SaveToFile(path.c_str(), TRUE);
    }
}

// ---- rows ---------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMsgRecordItemDate, CXTPReportRecordItemDateTime)

CMsgRecordItemDate::CMsgRecordItemDate() : CXTPReportRecordItemDateTime(COleDateTime::GetCurrentTime())
{
    SetFormatString(kTimeFormat);
}

CMsgRecordItemDate::CMsgRecordItemDate(const COleDateTime& time) : CXTPReportRecordItemDateTime(time)
{
    SetFormatString(kTimeFormat);
}

int CMsgRecordItemDate::GroupCaptionOf(const COleDateTime& item, const COleDateTime& now)
{
    if (item.GetYear() < now.GetYear())
        return 38996;
    if (item.GetMonth() < now.GetMonth())
        return 38997;
    if (item.GetDay() < now.GetDay())
        return 38998;
    return 38999;
}

int CMsgRecordItemDate::GetGroupCaptionID(CXTPReportColumn*)
{
    return GroupCaptionOf(GetValue(), COleDateTime::GetCurrentTime());
}

IMPLEMENT_DYNCREATE(CMsgRecord, CXTPReportRecord)

CMsgRecord::CMsgRecord() { CreateEmptyItems(); }

CMsgRecord::CMsgRecord(SysMsgRecord* record) : m_record(record)
{
    if (record)
        AddItems(record->Title, record->Time, record->Content);
    else
        CreateEmptyItems();
}

CMsgRecord::~CMsgRecord() { delete m_record; }

void CMsgRecord::CreateEmptyItems() { AddItems(CString(), COleDateTime::GetCurrentTime(), CString()); }

void CMsgRecord::AddItems(const CString& title, const COleDateTime& time, const CString& text)
{
    AddItem(new CXTPReportRecordItemText(title));
    AddItem(new CMsgRecordItemDate(time));
    SetPreviewItem(new CXTPReportRecordItemPreview(text));
}

COLORREF CMsgRecord::BackColorOf(const CString& idType) { return idType == "1" ? 0xE1E1E1 : 0xE1C0FF; }

void CMsgRecord::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics)
{
    if (!m_record || !pDrawArgs || !pItemMetrics || !pDrawArgs->pItem || pDrawArgs->pItem->IsPreviewItem())
        return;
    pItemMetrics->clrBackground = BackColorOf(m_record->IDType);
}

// ---- the window ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMsgRecordDlg, CXTResizeDialog)

BEGIN_MESSAGE_MAP(CMsgRecordDlg, CXTResizeDialog)
    ON_WM_PAINT()
    ON_MESSAGE(kMsgQueryDragIcon, OnQueryDragIconMsg)
    ON_BN_CLICKED(CMsgRecordDlg::kNoticeButton, OnNoticePage)
END_MESSAGE_MAP()

CMsgRecordDlg::CMsgRecordDlg(CWnd* pParent) : CXTResizeDialog(kTemplate, pParent)
{
    if (CWinApp* app = AfxGetApp())
        m_hIcon = app->LoadIcon(kDialogIcon);
}

CMsgRecordDlg::~CMsgRecordDlg()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CMsgRecordDlg::ShowDialog(CWnd* pParent)
{
    if (!GetSafeHwnd() && !Create(kTemplate, pParent))
        return FALSE;
    ShowWindow(IsIconic() ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow();
    return TRUE;
}

BOOL CMsgRecordDlg::OnInitDialog()
{
    CXTResizeDialog::OnInitDialog();
    if (m_hIcon) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    }
    m_btnClose.SubclassDlgItem(IDOK, this);
    m_btnNotice.SubclassDlgItem(kNoticeButton, this);
    CWnd* placeholder = GetDlgItem(kReportId);
    CRect rect;
    if (placeholder) {
        placeholder->GetWindowRect(&rect);
        ScreenToClient(&rect);
        placeholder->DestroyWindow();
    }
    if (!placeholder || !m_report.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, rect, this, kReportId)) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    SetResize(IDOK, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    SetResize(kNoticeButton, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    SetResize(kReportId, SZ_TOP_LEFT, SZ_BOTTOM_RIGHT);
    CXTPReportPaintManager* paint = m_report.GetPaintManager();
    paint->SetGridStyle(FALSE, xtpReportGridSolid);
    paint->SetGridStyle(TRUE, xtpReportGridNoLines);
    paint->m_strNoItems = LoadText(kStrNoItems);
    paint->m_strNoGroupBy = LoadText(kStrNoGroupBy);
    m_report.SetFocusedRow(m_report.GetFocusedRow(), FALSE);
    m_report.EnablePreviewMode(TRUE);
    m_report.AddColumn(new CXTPReportColumn(0, LoadText(kStrColumnTitle), 300, TRUE, XTP_REPORT_NOICON, FALSE, TRUE));
    CXTPReportColumn* time =
        m_report.AddColumn(new CXTPReportColumn(1, LoadText(kStrColumnTime), 140, FALSE, XTP_REPORT_NOICON, FALSE, TRUE));
    m_report.GetColumns()->GetGroupsOrder()->Add(time);
    m_report.GetColumns()->GetSortOrder()->Add(time);
    m_report.AdjustLayout();
    LoadRecords();
    return TRUE;
}

BOOL CMsgRecordDlg::AddRecords(CPtrArray* records)
{
    if (!records || !GetSafeHwnd() || !m_report.GetSafeHwnd())
        return FALSE;
    for (INT_PTR i = 0; i < records->GetSize(); ++i)
        m_report.AddRecord(new CMsgRecord(static_cast<SysMsgRecord*>(records->GetAt(i))));
    m_report.Populate();
    return TRUE;
}

void CMsgRecordDlg::LoadRecords()
{
    CPtrArray records;
    ExchangeMsgRecords(TRUE, &records, "");
    if (records.GetSize() > 0 && !AddRecords(&records))
        FreeMsgRecords(&records);
}

CString CMsgRecordDlg::BuildNoticeAddress() const
{
    if (m_noticeUrl.IsEmpty())
        return CString();
    CString address = m_noticeUrl;
    const CString service = m_tradeServiceId ? m_tradeServiceId() : CString();
    address.Replace("@TSID", service);
    return address;
}

void CMsgRecordDlg::OnNoticePage()
{
    const CString address = BuildNoticeAddress();
    if (address.IsEmpty())
        return;
    CString headers;
    if (IAppServices* app = GetAppServices())
        app->BuildWebHeaders(address, headers);
    CQvcUtil::IEBrowser(address, "", LoadText(kStrNoticeTitle), headers, 0);
}

void CMsgRecordDlg::OnPaint()
{
    if (!IsIconic() || !m_hIcon) {
        CXTResizeDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    const int cx = ::GetSystemMetrics(SM_CXICON), cy = ::GetSystemMetrics(SM_CYICON);
    dc.DrawIcon((rect.Width() - cx + 1) / 2, (rect.Height() - cy + 1) / 2, m_hIcon);
}

LRESULT CMsgRecordDlg::OnQueryDragIconMsg(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_hIcon); }

// The window lives with the frame manager: closing only hides it.
void CMsgRecordDlg::OnOK() { ShowWindow(SW_HIDE); }
void CMsgRecordDlg::OnCancel() { ShowWindow(SW_HIDE); }

void CMsgRecordDlg::PostNcDestroy()
{
    // Owned by the frame manager, not by its window.
}
