// Login information values and the exchange authorisation dialog.
#include "common/stock/exchauthdlg.h"

#include "common/paint/splitstring.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvdefs.h"
#include "quote/vdapi.h"
#include "win32/commctrl.h"
#include "win32/dlg.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kLoginInfoValue = 28;
constexpr int kUserInfoKeys = 0;
constexpr UINT kStrExchange = 37098;
constexpr UINT kStrNoteFirst = 38882;
constexpr UINT kStrNoteSecond = 38883;
constexpr UINT kStrRight = 38966;

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// A fixed text field of a record, ending at its first NUL or its size.
CString FieldText(const char* field, size_t size)
{
    return CString(std::string(field, strnlen(field, size)).c_str());
}

} // namespace

BOOL GetLoginInfoInt(const char* key, int& value)
{
    if (!key || !*key)
        return FALSE;
    value = 0;
    char buffer[15] = {};
    if (QVSGetLoginInfo(kLoginInfoValue, buffer, sizeof buffer - 1, key)) {
        buffer[sizeof buffer - 1] = '\0';
        value = std::atoi(buffer);
    }
    return value != 0;
}

BOOL IsExchangeLevelAuthorized(int exchange)
{
    int value = 0;
    GetLoginInfoInt(std::to_string(exchange).c_str(), value);
    return (exchange == 8 && value == 68) || (exchange == 9 && value == 69);
}

BOOL FillLoginInfoMap(CMapStringToString& values)
{
    char buffer[1024] = {};
    if (!QVSGetUserInfo(kUserInfoKeys, buffer, sizeof buffer - 1, ""))
        return FALSE;
    buffer[sizeof buffer - 1] = '\0';
    CStringArray keys;
    SplitString(CString(buffer), keys, ',', TRUE);
    for (int i = 0; i < keys.GetSize(); ++i) {
        int value = 0;
        values.SetAt(keys[i], GetLoginInfoInt(keys[i], value) ? CString(std::to_string(value).c_str()) : CString());
    }
    return TRUE;
}

CExchAuthDlg::CExchAuthDlg(CWnd* parent) : CXTResizeDialog(kExchAuthDialog, parent) {}

CExchAuthDlg::~CExchAuthDlg() = default;

void CExchAuthDlg::DoDataExchange(CDataExchange* pDX)
{
    CXTResizeDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kExchAuthList, m_list);
}

BOOL CExchAuthDlg::OnInitDialog()
{
    CXTResizeDialog::OnInitDialog();
    if (::GetDlgItem(m_hWnd, kExchAuthNote))
        ::SetDlgItemText(m_hWnd, kExchAuthNote, LoadText(kStrNoteFirst) + "\r\n" + LoadText(kStrNoteSecond));
    m_list.InsertColumn(0, LoadText(kStrExchange), LVCFMT_LEFT, 170);
    m_list.InsertColumn(1, LoadText(kStrRight), LVCFMT_LEFT, 200);
    m_list.SetExtendedStyle(0x501);
    SetResize(kExchAuthNote, SZ_TOP_LEFT, SZ_TOP_RIGHT);
    SetResize(kExchAuthList, SZ_TOP_LEFT, SZ_BOTTOM_RIGHT);
    SetResize(IDOK, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);

    void* exchBlock = nullptr;
    int exchCount = 0;
    if (VDGetExch(&exchBlock, &exchCount, 1) && exchBlock) {
        QVS_AUTHINFO* rights = nullptr;
        int rightCount = 0;
        if (!QVSGetLoginInfoAuth(0, &rights, &rightCount))
            rightCount = 0;
        const auto* exchanges = static_cast<const QVExchRecord*>(exchBlock);
        for (int e = 0; e < exchCount; ++e) {
            for (int r = 0; rights && r < rightCount; ++r) {
                const QVS_AUTHINFO& right = rights[r];
                const CString text = FieldText(right.ExchTitle, sizeof right.ExchTitle);
                if (static_cast<int16_t>(std::atoi(FieldText(right.ID, sizeof right.ID))) != exchanges[e].exchId ||
                    text.IsEmpty())
                    continue;
                const int row = m_list.InsertItem(m_list.GetItemCount(),
                                                  FieldText(exchanges[e].name, sizeof exchanges[e].name));
                m_list.SetItemText(row, 1, text);
                break;
            }
        }
        if (rights)
            QVSFree(rights);
    }
    if (exchBlock)
        VDFree(exchBlock);
    if (m_list.GetItemCount() == 0)
        PostMessage(WM_COMMAND, IDOK, 0);
    return TRUE;
}
