// The environment test report and its rows.
#include "app/mainframe/envtestdlg.h"

#include "app/managers/mgrmsg.h"
#include "app/mainframe/mainframe.h"
#include "app/managers/qvcmgr.h"
#include "common/base/appservices.h"
#include "qvreport/customheader.h"
#include "qvreport/datreportcol.h"
#include "qvreport/datreportctrl.h"
#include "qvreport/reportdefs.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "win32/sysinfo.h"
#include "zirevu/qvcutil.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#endif
#include <sys/utsname.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Column titles and the link's address.
constexpr UINT kStrColItem = 47821;
constexpr UINT kStrColValue = 47822;
constexpr UINT kStrColNote = 47823;
constexpr UINT kStrSpeedTestAddress = 47824;
// Row items.
constexpr UINT kStrOs = 47825;
constexpr UINT kStrCpu = 47827;
constexpr UINT kStrMemory = 47828;
constexpr UINT kStrScreen = 47829;
constexpr UINT kStrColorDepth = 47830;
constexpr UINT kStrRtServer = 47833;
constexpr UINT kStrPullServer = 47834;
constexpr UINT kStrMsgServer1 = 47835;
constexpr UINT kStrLocalIp = 47836;
constexpr UINT kStrSpeedTest = 47845;
constexpr UINT kStrDbServer = 47848;
constexpr UINT kStrHtmlServer = 47849;
constexpr UINT kStrMsgServer2 = 47850;
constexpr UINT kStrMsgServer3 = 47861;
// Notes and the texts the memory note looks for.
constexpr UINT kStrCpuNote = 47837;
constexpr UINT kStrNotConnected = 47838;
constexpr UINT kStrMemoryNote = 47839;
constexpr UINT kStrMemoryNoteLarge = 47840;
constexpr UINT kStrScreenNote = 47841;
constexpr UINT kStrOsSmallMemory = 47842;
constexpr UINT kStrOsLargeMemory1 = 47843;
constexpr UINT kStrOsLargeMemory2 = 47844;
constexpr UINT kStrOsNote = 47846;
constexpr UINT kStrColorNote = 47847;

constexpr int kColItemWidth = 100;
constexpr int kColNoteWidth = 280;
constexpr int kBottomRoom = 50;

// The middle width is only a start value: SetupColumns overwrites it from the control's width, so
// this table cannot be const.
SorvikFieldReport g_columns[3] = {
    {RUNTIME_CLASS(CDatReportCol), 0, kStrColItem, kColItemWidth, -1, FALSE, 5, FALSE, TRUE, FALSE},
    {RUNTIME_CLASS(CDatReportCol), 1, kStrColValue, 360, -1, FALSE, 5, FALSE, TRUE, FALSE},
    {RUNTIME_CLASS(CDatReportCol), 2, kStrColNote, kColNoteWidth, -1, FALSE, 5, FALSE, TRUE, FALSE},
};

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

} // namespace

// ---- the rows -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CEnvTestingData, CXTPReportRecord)
IMPLEMENT_DYNAMIC(CEnvTestingRecord, CEnvTestingData)

CEnvTestingRecord::CEnvTestingRecord(const CString& item, const CString& value, const CString& note)
    : CEnvTestingData(item, value, note)
{
    AddItem(new CXTPReportRecordItemText(item));
    CXTPReportRecordItem* valueItem = AddItem(new CXTPReportRecordItemText(value));
    // Only a row whose value is the speed test text gets a link, over its whole length. The empty
    // test keeps blank values from matching if the resource text is missing.
    if (!value.IsEmpty() && value == Text(kStrSpeedTest))
        valueItem->AddHyperlink(new CXTPReportHyperlink(0, value.GetLength()));
    AddItem(new CXTPReportRecordItemText(note));
}

// Colours by position: rows 0 to 3 are hardware and display, row 4 is the system, and the rest is
// network. The limits follow the row order in FillReport, so a row inserted there means moving
// them too.
COLORREF CEnvTestingRecord::RowColor(int index)
{
    if (index <= 3)
        return RGB(250, 200, 200);
    if (index == 4)
        return RGB(200, 250, 200);
    return RGB(200, 200, 250);
}

void CEnvTestingRecord::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                       XTP_REPORTRECORDITEM_METRICS* pItemMetrics)
{
    // The colour goes by the row's index in the report, not by its record. A call without a row
    // leaves the metrics as they are.
    if (pDrawArgs && pDrawArgs->pRow && pItemMetrics)
        pItemMetrics->clrBackground = RowColor(pDrawArgs->pRow->GetIndex());
}

// ---- the probes ------------------------------------------------------------------------

CString CEnvTestingDlg::GetCpuBrand()
{
    // Asks the processor first and /proc/cpuinfo second; an empty result means that neither gave a
    // name.
    std::string brand;
#if defined(__x86_64__) || defined(__i386__)
    // The brand text lies in leaves 0x80000002 to 0x80000004, 16 bytes each, so the highest
    // extended leaf must be at least the last of them. The array has room for these 48 bytes and
    // one that stays zero as the end.
    unsigned int top = __get_cpuid_max(0x80000000u, nullptr);
    if (top >= 0x80000004u) {
        char text[49] = {};
        for (unsigned int leaf = 0; leaf < 3; ++leaf) {
            unsigned int r[4] = {};
            __get_cpuid(0x80000002u + leaf, &r[0], &r[1], &r[2], &r[3]);
            std::memcpy(text + leaf * 16, r, 16);
        }
        brand = text;
    }
#endif
    if (brand.empty()) {
        // Processors without the brand leaves: the system's name for it.
        std::ifstream info("/proc/cpuinfo");
        for (std::string line; brand.empty() && std::getline(info, line);) {
            // A key must start the line, and case counts: "Model" does not match a line that
            // begins with "model". For "model name : X" the text after the colon becomes the
            // brand, which ends both loops.
            for (const char* key : {"model name", "Model", "Hardware"}) {
                if (line.rfind(key, 0) != 0)
                    continue;
                const size_t colon = line.find(':');
                if (colon != std::string::npos)
                    brand = line.substr(colon + 1);
                break;
            }
        }
    }
    CString out(brand.c_str());
    out.Trim();
    return out;
}

CString CEnvTestingDlg::GetCpuVendor()
{
    // The same two steps as in GetCpuBrand: CPUID leaf 0 gives 12 characters and the thirteenth
    // byte stays zero; the vendor_id line serves where CPUID gives nothing.
    std::string vendor;
#if defined(__x86_64__) || defined(__i386__)
    unsigned int r[4] = {};
    if (__get_cpuid(0, &r[0], &r[1], &r[2], &r[3])) {
        // The vendor text is in EBX, EDX, ECX, in this order.
        char text[13] = {};
        std::memcpy(text, &r[1], 4);
        std::memcpy(text + 4, &r[3], 4);
        std::memcpy(text + 8, &r[2], 4);
        vendor = text;
    }
#endif
    if (vendor.empty()) {
        std::ifstream info("/proc/cpuinfo");
        for (std::string line; vendor.empty() && std::getline(info, line);) {
            if (line.rfind("vendor_id", 0) != 0)
                continue;
            const size_t colon = line.find(':');
            if (colon != std::string::npos)
                vendor = line.substr(colon + 1);
        }
    }
    CString out(vendor.c_str());
    out.Trim();
    return out;
}

DWORD CEnvTestingDlg::GetCpuClockMHz()
{
#if defined(__x86_64__) || defined(__i386__)
    // Counts time-stamp ticks over a sleep of 50 ms, during which the calling thread is blocked.
    // 50 ms are 50000 microseconds, and ticks per microsecond are MHz: 150,000,000 ticks give
    // 3000.
    const unsigned long long start = __rdtsc();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const unsigned long long ticks = __rdtsc() - start;
    return static_cast<DWORD>(ticks / 50000);
#else
    return 0;
#endif
}

DWORD CEnvTestingDlg::GetProcessorType()
{
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    return system.dwProcessorType;
}

CString CEnvTestingDlg::GetPhysicalMemoryMB()
{
    MEMORYSTATUSEX status{};
    // The length must be set before the call; GlobalMemoryStatusEx uses it to recognise the
    // structure.
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return CString();
    CString out;
    // The shift by 20 divides by 1,048,576 and rounds down: 8,589,934,592 bytes give "8192".
    out.Format("%d", static_cast<int>(status.ullTotalPhys >> 20));
    return out;
}

CString CEnvTestingDlg::OsNameOf(DWORD major, DWORD minor, DWORD platformId, WORD productType, WORD architecture)
{
    // An empty name tells GetOsText to use uname instead. Version 6.2 gives one, since major 6 has
    // names for minors 0 and 1 only.
    const bool workstation = productType == 1;
    switch (major) {
    case 4:
        if (minor == 0)
            return platformId == 2 ? "Microsoft Windows NT 4.0" : platformId == 1 ? "Microsoft Windows 95" : "";
        if (minor == 10)
            return "Microsoft Windows 98";
        if (minor == 90)
            return "Microsoft Windows Me";
        return "";
    case 5:
        if (minor == 0)
            return "Microsoft Windows 2000";
        if (minor == 1)
            return "Microsoft Windows XP";
        // Version 5.2 is shared by two systems: product type 1 on architecture 9, which is x64, is
        // the XP edition, and everything else is Server 2003.
        if (minor == 2)
            return workstation && architecture == 9 ? "Microsoft Windows XP Professional x64 Edition"
                                                    : "Microsoft Windows Server 2003";
        return "";
    case 6:
        if (minor == 0)
            return workstation ? "Microsoft Windows Vista" : "Microsoft Windows Server 2008";
        if (minor == 1)
            return workstation ? "Microsoft Windows 7" : "Microsoft Windows Server 2008 R2";
        return "";
    default:
        return "未知操作系統";
    }
}

CString CEnvTestingDlg::OsEditionOf(DWORD major, DWORD minor, WORD suiteMask, WORD productType)
{
    // The suite mask is compared whole, value by value.
    if (major == 5 && minor == 0)
        return suiteMask == 0x2 ? "Advanced Server" : "";
    if (major == 5 && minor == 1)
        return suiteMask == 0x40 ? "Embedded" : suiteMask == 0x200 ? "Home Edition" : "Professional";
    if (major == 5 && minor == 2)
        return suiteMask == 0x400 ? "Web Edition" : suiteMask == 0x80 ? "Datacenter Edition"
                                  : suiteMask == 0x2   ? "Enterprise Edition"
                                                       : "";
    if (major == 6 && minor == 0) {
        if (productType == 1)
            return suiteMask == 0x200 ? "Home" : "";
        return suiteMask == 0x80 ? "Datacenter Server" : suiteMask == 0x2 ? "Enterprise" : "";
    }
    return "";
}

CString CEnvTestingDlg::GetOsText()
{
    OSVERSIONINFOEX version{};
    // The size tells GetVersionEx that this is the extended structure, the one with the suite mask
    // and product type.
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionEx(&version))
        return CString();
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    const CString name = OsNameOf(version.dwMajorVersion, version.dwMinorVersion, version.dwPlatformId,
                                  version.wProductType, system.wProcessorArchitecture);
    if (name.IsEmpty()) {
        // A version the table has no name for (the window layer reports a
        // later Windows than it lists): the running system's own name.
        utsname uts{};
        if (uname(&uts) == 0)
            return CString(uts.sysname) + " " + uts.release + " " + uts.machine;
        return CString();
    }
    return name + " " + OsEditionOf(version.dwMajorVersion, version.dwMinorVersion, version.wSuiteMask,
                                    version.wProductType);
}

UINT CEnvTestingDlg::MemoryNoteFor(const CString& osText)
{
    // Looks for resource texts inside the system's name. The small-memory text is tried first and
    // so wins if several occur; no hit, as with an empty name, gives the same note. An empty
    // resource text is passed over, because it would otherwise count as found in any name.
    const auto has = [&](UINT id) {
        const CString t = Text(id);
        return !t.IsEmpty() && osText.Find(t) >= 0;
    };
    if (has(kStrOsSmallMemory))
        return kStrMemoryNote;
    if (has(kStrOsLargeMemory1) || has(kStrOsLargeMemory2))
        return kStrMemoryNoteLarge;
    return kStrMemoryNote;
}

std::vector<CString> CEnvTestingDlg::MessageServerTexts()
{
    MgrMsg* msg = GetMgrMsg();
    // No message manager counts as no connections and gives three empty texts.
    return MessageServerTexts(msg ? msg->GetConnections() : std::vector<const CMsgConnection*>());
}

std::vector<CString> CEnvTestingDlg::MessageServerTexts(const std::vector<const CMsgConnection*>& connections)
{
    // Exactly three texts are returned, because CollectValues copies them all into values 10 to
    // 12. A null connection takes no slot, connections after the third are dropped, and unused
    // slots stay empty. Key A, address H and port 80 give "A[H:80]".
    std::vector<CString> out(3);
    size_t n = 0;
    for (const CMsgConnection* c : connections) {
        if (!c)
            continue;
        if (n == out.size())
            break;
        out[n++].Format("%s[%s:%d]", c->m_strKey.GetString(), c->m_strAddress.GetString(), c->m_nPort);
    }
    return out;
}

// ---- the dialog ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CEnvTestingDlg, CDialog)

BEGIN_MESSAGE_MAP(CEnvTestingDlg, CDialog)
    ON_WM_CREATE()
    ON_NOTIFY(XTP_NM_REPORT_HYPERLINK, CEnvTestingDlg::IDC_REPORT, OnHyperlink)
END_MESSAGE_MAP()

CEnvTestingDlg::CEnvTestingDlg(CWnd* pParent) : CDialog(kEnvTestingDlgTemplate, pParent) {}

CEnvTestingDlg::~CEnvTestingDlg() = default;

int CEnvTestingDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Made here with an empty rectangle, so that it exists when OnInitDialog, which runs after
    // WM_CREATE, lays it out. Returning -1 stops the creation of the dialog window.
    m_pReport = std::make_unique<CDatReportCtrl>();
    if (!m_pReport->Create(this, IDC_REPORT, CRect(0, 0, 0, 0), 32, 16, 74, 0x50810115)) {
        m_pReport.reset();
        return -1;
    }
    return 0;
}

BOOL CEnvTestingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The order matters: the layout gives the control the width that SetupColumns divides up, and
    // the values must be collected before FillReport puts them into rows.
    LayoutReport();
    SetupColumns();
    ClearReport();
    CollectValues();
    FillReport();
    return TRUE;
}

void CEnvTestingDlg::LayoutReport()
{
    if (!m_pReport)
        return;
    // The window less the caption above and room for the button below, in
    // client co-ordinates.
    CRect r, client;
    // Everything is in screen co-ordinates until ScreenToClient below, so that the window's edges
    // and the client area can be compared. A window bottom of 700 gives a report bottom of 650.
    GetWindowRect(&r);
    GetClientRect(&client);
    ClientToScreen(&client);
    // Where the window layer draws the caption outside the window's
    // rectangle, the client area begins at its top already.
    r.top = client.top - r.top < ::GetSystemMetrics(SM_CYCAPTION) ? client.top : r.top + ::GetSystemMetrics(SM_CYCAPTION);
    r.bottom -= kBottomRoom;
    r.left = std::max(r.left, client.left);
    r.right = std::min(r.right, client.right);
    ScreenToClient(&r);
    m_pReport->MoveWindow(r);
}

BOOL CEnvTestingDlg::SetupColumns()
{
    if (!m_pReport)
        return FALSE;
    CRect r;
    m_pReport->GetClientRect(&r);
    // A control 800 wide gives 800 - 280 - 100 - 2 = 418; one of 400 would leave 18, so 60 is
    // used.
    g_columns[1].nWidth = std::max(60, r.Width() - kColNoteWidth - kColItemWidth - 2);
    m_pReport->GetColumns()->Clear();
    const BOOL ok = CCustomReportHeader::InitHeader(m_pReport.get(), g_columns, 3);
    m_pReport->Populate();
    return ok;
}

void CEnvTestingDlg::ClearReport()
{
    if (!m_pReport)
        return;
    m_pReport->GetRecords()->RemoveAll();
    // Without a sort order the rows stay as FillReport adds them, which the colours by index
    // depend on.
    m_pReport->GetColumns()->GetSortOrder()->Clear();
    m_pReport->Populate();
}

void CEnvTestingDlg::CollectValues()
{
    // The index of a value is also its row in FillReport, so both must be changed together: 0 to 3
    // hardware and display, 4 system, 5 speed test, 6 to 9 servers, 10 to 12 message servers, 13
    // local address.
    m_values.assign(kRowCount, CString());
    m_values[0] = GetCpuBrand();
    const CString memory = GetPhysicalMemoryMB();
    m_values[1] = memory.IsEmpty() ? CString() : memory + " MB";
    m_values[2].Format("%d * %d", ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    // Without a screen context the colour depth stays empty; one that was obtained must be
    // released.
    if (HDC dc = ::GetDC(nullptr)) {
        m_values[3].Format("%d", ::GetDeviceCaps(dc, BITSPIXEL));
        ::ReleaseDC(nullptr, dc);
    }
    m_values[4] = GetOsText();
    m_values[5] = Text(kStrSpeedTest);
    if (IsPrimaryConnected()) {
        QVS_VDSINFO vds{};
        // If this call fails while connected, values 6 to 9 stay empty and the message servers are
        // still listed.
        if (QVSGetVDSInfo(&vds)) {
            // Each field is cut at its own size, since a name that fills its array has no closing
            // zero.
            m_values[6] = CString(std::string(vds.RTServer, strnlen(vds.RTServer, sizeof vds.RTServer)).c_str());
            m_values[7] =
                CString(std::string(vds.RTServerPull, strnlen(vds.RTServerPull, sizeof vds.RTServerPull)).c_str());
            m_values[8] = CString(std::string(vds.DBServer, strnlen(vds.DBServer, sizeof vds.DBServer)).c_str());
            m_values[9] = CString(std::string(vds.HTMLServer, strnlen(vds.HTMLServer, sizeof vds.HTMLServer)).c_str());
        }
        const std::vector<CString> servers = MessageServerTexts();
        for (size_t i = 0; i < servers.size(); ++i)
            m_values[10 + i] = servers[i];
    } else {
        // Covers the servers and the message servers; the local address in value 13 needs no
        // connection.
        for (int i = 6; i <= 12; ++i)
            m_values[static_cast<size_t>(i)] = Text(kStrNotConnected);
    }
    // The buffer starts as zeros, so the value is empty if GetLocalIP writes nothing.
    char ip[128] = {};
    CQvcUtil::GetLocalIP(ip, sizeof ip);
    m_values[13] = ip;
}

void CEnvTestingDlg::FillReport()
{
    if (!m_pReport)
        return;
    struct Row {
        UINT item;
        UINT note;
    } const rows[kRowCount] = {
        {kStrCpu, kStrCpuNote},        {kStrMemory, 0},          {kStrScreen, kStrScreenNote},
        {kStrColorDepth, kStrColorNote}, {kStrOs, kStrOsNote},   {kStrSpeedTest, 0},
        {kStrRtServer, 0},             {kStrPullServer, 0},      {kStrDbServer, 0},
        {kStrHtmlServer, 0},           {kStrMsgServer1, 0},      {kStrMsgServer2, 0},
        {kStrMsgServer3, 0},           {kStrLocalIp, 0},
    };
    for (int i = 0; i < kRowCount; ++i) {
        UINT note = rows[i].note;
        // The memory note depends on the system's name in value 4, so the table has 0 for this row
        // and the note is chosen here. A note of 0 in the other rows means an empty cell.
        if (i == 1)
            note = MemoryNoteFor(m_values[4]);
        m_pReport->AddRecord(new CEnvTestingRecord(Text(rows[i].item), m_values[static_cast<size_t>(i)],
                                                   note ? Text(note) : CString()));
    }
    m_pReport->Populate();
}

void CEnvTestingDlg::OnHyperlink(NMHDR* pNMHDR, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    auto* nm = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(pNMHDR);
    // A negative link index means that no link was hit, and then nothing is opened.
    if (!nm || nm->nHyperlink < 0)
        return;
    // The speed-test page in a browser window of the program.
    CString address = Text(kStrSpeedTestAddress);
    if (IAppServices* app = GetAppServices())
        address = app->ExpandUrlMacros(address);
    OpenInNewBrowserWindow(address);
}
