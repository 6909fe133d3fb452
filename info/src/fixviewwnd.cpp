// The fixed-page views: a page template of the quote service in a browser
// control, its row elements filled from the page's rows.
#include "info/fixviewwnd.h"

#include "info/baseattrview.h"

#include "pages/records/pageurl.h"
#include "pages/view/pagedocument.h"
#include "common/frame/framepages.h"
#include "common/frame/framesymbolentry.h"
#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "common/paint/texthelpers.h"
#include "quote/vdapi.h"
#include "qvstock/paramparser.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "qvlog/qvlog.h"
#include "web/qvhtmlctrl.h"
#include "web/websettings.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// Shows a page template inside a browser control and writes the page's row records into the
// template's elements. StartData turns the page symbol into a key and its attributes. ReloadPage
// then fetches the template as XML and sets it into the control, and FillRows and SetCells put the
// row texts in by script. Quote notifications arrive in OnQuoteNotify, which either reloads
// everything or updates only changed rows. The page key, m_values and m_pageAttr tie these steps
// together, and cells can be written only once the control's document is ready. The derived view
// adds a host object through which the page's script can ask the program to open symbols and
// addresses.
IMPLEMENT_DYNCREATE(CFixViewWnd, CTextViewWnd)
IMPLEMENT_DYNCREATE(CFixViewExWnd, CFixViewWnd)

const char* const CFixViewWnd::kBuiltInLoadingPage =
    "<html><body class=\"t01\"><center><font style='font-size:32px'>讀取設定檔</center></body></html>";

namespace {

// The bytes of a notification record the views read: the change text of
// kind 24 starts at byte 22; records are 512 bytes.
constexpr int kRecordSize = 512;
constexpr int kRowTextOffset = 22;

// The log object is built on the first call, and later calls share it.
CQVLog& FixViewLog()
{
    static CQVLog log("FixView");
    return log;
}

// A script string literal of a text: quotes, backslashes, line ends and every
// character that could end the script or its element are written as escapes.
CString ScriptString(const CString& text)
{
    CString out = "\"";
    // Read as unsigned, because with a signed char the bytes above 0x7F would be negative and be
    // taken for control characters by the test against 0x20.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.GetString());
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        const unsigned char c = p[i];
        // U+2028 and U+2029 end a line in older script engines
        if (c == 0xE2 && i + 2 < n && p[i + 1] == 0x80 && (p[i + 2] == 0xA8 || p[i + 2] == 0xA9)) {
            out += p[i + 2] == 0xA8 ? "\\u2028" : "\\u2029";
            // With the loop's own step this passes all three bytes of the character.
            i += 2;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == '<' || c == '>' || c == '&' || c == '\'' || c == 0x7F) {
            CString esc;
            esc.Format("\\u%04x", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += "\"";
    return out;
}

// The text of a node and everything under it.
void NodeText(const pugi::xml_node& node, std::string& out)
{
    // Recursion ends at text and CDATA nodes. Comments and the like have no children and so add
    // nothing.
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
        out += node.value();
        return;
    }
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        NodeText(child, out);
}

} // namespace

// ---------------------------------------------------------------- messages

BEGIN_MESSAGE_MAP(CFixViewWnd, CTextViewWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_COMMAND_RANGE(kCmdFontLarger, kCmdFontDefault, OnFontCommand)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdFontLarger, kCmdFontSmaller, OnUpdateFontSize)
    ON_UPDATE_COMMAND_UI(kCmdFontDefault, OnUpdateFontDefault)
    ON_MESSAGE(kMsgQuoteNotify, OnQuoteNotify)
    ON_MESSAGE(kMsgLoginNotify, OnLoginNotify)
    ON_MESSAGE(kMsgReload, OnRefreshMsg)
END_MESSAGE_MAP()

CFixViewWnd::CFixViewWnd()
{
    // Every byte 0xFF makes each integer -1, which the later steps read as "not given": StartData
    // refuses a V1 of -1 and ReadInfoData a negative V2.
    std::memset(&m_attr, 0xFF, sizeof m_attr);
    std::memset(m_values, 0xFF, sizeof m_values);
    m_strLoadingText = CStrUtil::LoadResourceString(kStrLoading);
    m_fonts.ResetSize();
}

CFixViewWnd::~CFixViewWnd()
{
    if (m_pHtml) {
        // The host is detached before the window goes, so that nothing the page does while closing
        // can call into it. In a derived view the members are already destroyed by the time this
        // destructor runs.
        m_pHtml->SetHtmlExternal(nullptr);
        if (m_pHtml->GetSafeHwnd())
            m_pHtml->DestroyWindow();
        m_pHtml.reset();
    }
    // Zeroed so that the next view's first AdjustBrowserSize finds a size that differs from the
    // cache.
    DocSizeCache() = CSize(0, 0);
}

// One size is shared by all views of the program, not kept per view. It is returned by reference
// because callers also write to it.
CSize& CFixViewWnd::DocSizeCache()
{
    static CSize s_size(0, 0);
    return s_size;
}

// ---------------------------------------------------------------- the text view's steps

BOOL CFixViewWnd::CreateControls() { return CreateContent(); }
void CFixViewWnd::DestroyControls() { DestroyContent(); }
// The style step rebuilds the whole document around the present body, so it can be run at any time
// after the control exists.
BOOL CFixViewWnd::ApplyColorScheme() { return RefreshStyle(); }
BOOL CFixViewWnd::OpenPage() { return StartData(); }
void CFixViewWnd::ClosePage() { StopData(); }
void CFixViewWnd::RequestData() { ResetData(); }
// Succeeds even when no template could be shown, because ReloadPage returns TRUE on all paths.
BOOL CFixViewWnd::Refresh() { return ReloadPage(); }
void CFixViewWnd::Draw(CDC* pDC) { DrawContent(pDC); }
void CFixViewWnd::DrawContent(CDC*) {}

// ---------------------------------------------------------------- creation

int CFixViewWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    // A symbol set beforehand wins; otherwise the query part of the document's address names the
    // page. Without a document the method returns 0 before the base class's OnCreate has run.
    if (m_strPageSymbol.IsEmpty()) {
        IPageDocument* doc = GetDocument();
        if (!doc)
            return 0;
        m_strPageSymbol = doc->GetPageUrl().GetQuery();
        m_strPageSymbol.Trim();
    }
    if (CTextViewWnd::OnCreate(lpcs) == -1)
        return -1;
    // A key that is already there means the data was opened during the base class's creation, so
    // the loading text is not needed.
    if (m_pPageKey)
        return 0;
    const CString page = m_strLoadingText.IsEmpty() ? CString(kBuiltInLoadingPage) : m_strLoadingText;
    // Returning -1 makes the creation of the window fail.
    if (!ShowPageBody(page) || !ApplyColorScheme())
        return -1;
    return 0;
}

// Creates the control and brings it to an empty, loaded document, since text can be set only into
// a document that exists. If a later step fails, the control object stays and m_bDocReady stays
// unset.
BOOL CFixViewWnd::CreateContent()
{
    CRect client;
    GetClientRect(&client);
    CColorSet* scheme = GetColorSetOfWnd(this);
    m_pHtml = std::make_unique<CQVHtmlCtrl>();
    if (!m_pHtml->Create(client, this, kHtmlId, 3, scheme ? scheme->GetStyle() : 0, WS_CHILD | WS_VISIBLE)) {
        m_pHtml.reset();
        return FALSE;
    }
    // Attached before the first navigation, so the host is in place for any page the control
    // loads.
    if (CHtmlExternal* host = GetPageHost())
        m_pHtml->SetHtmlExternal(host);
    m_pHtml->SetContextMenu(FALSE);
    m_pHtml->Set3DBorder(TRUE);
    m_pHtml->UseHostUIHander(TRUE);
    m_pHtml->SetRegisterAsDropTarget(FALSE);
    // no history entry, no cache read or write
    if (!m_pHtml->Navigate("about:blank", 14))
        return FALSE;
    if (m_pHtml->WaitForDocComplete(1000) != 0)
        return FALSE;
    m_pHtml->SetNoFocus(TRUE);
    m_pHtml->SetNoKeyDown(TRUE);
    // Set last: ShowPageBody, SetCells and GetBodyHtml do nothing with the control until this flag
    // is up.
    m_bDocReady = TRUE;
    return TRUE;
}

// The flag is lowered first, so that calls arriving while the window goes are refused. The control
// object itself is kept until the destructor, which is why other methods test the window handle as
// well as the pointer.
void CFixViewWnd::DestroyContent()
{
    m_bDocReady = FALSE;
    if (m_pHtml && m_pHtml->GetSafeHwnd())
        m_pHtml->DestroyWindow();
}

void CFixViewWnd::OnInitialUpdate()
{
    SetViewTitle();
    ReloadPage();
}

// Tries three names in turn: the symbol's name from the lists, the page key's name, and last the
// address joined to the page symbol by a hyphen. An empty result at one stage leads to the next.
void CFixViewWnd::SetViewTitle()
{
    IPageDocument* doc = GetDocument();
    if (!doc)
        return;
    CString title;
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    SymbolInfo info{};
    // The length is bounded by the array, because a name that fills it may have no terminating
    // zero.
    if (lists && !m_strPageSymbol.IsEmpty() && lists->GetSymbolInfo(m_strPageSymbol, nullptr, 0, &info))
        title = CString(info.name, static_cast<int>(strnlen(info.name, sizeof info.name)));
    // a page symbol is no symbol of the lists: the page's own title then
    if (title.IsEmpty() && m_pPageKey)
        title = m_pPageKey->GetName();
    if (title.IsEmpty())
        title = doc->GetPageUrl().GetAddress() + "-" + m_strPageSymbol;
    doc->SetTitleText(title);
}

// ---------------------------------------------------------------- data

void CFixViewWnd::ParseAttrText(const char* text, int values[5])
{
    // Splits the text at blanks and takes the number after the first quote of each item.
    // Type="201" V1="5" V2="12" gives values[0] = 201, values[1] = 5 and values[2] = 12. Names
    // that do not occur leave their value as it was.
    static const char* const kNames[5] = {"Type", "V1", "V2", "V3", "V4"};
    if (!text)
        return;
    const CString all(text);
    int start = 0;
    // The comparison includes the length, so the last item is handled too. After it, start is the
    // length plus one and the loop ends. A trailing blank only yields an empty item, which matches
    // no name.
    while (start <= all.GetLength()) {
        int end = all.Find(' ', start);
        if (end < 0)
            end = all.GetLength();
        const CString item = all.Mid(start, end - start);
        start = end + 1;
        for (int k = 0; k < 5; ++k) {
            if (item.Find(kNames[k]) < 0)
                continue;
            const int quote = item.Find('"');
            if (quote < 0)
                continue;   // the following names are still tried
            // atoi stops at the closing quote, so the rest of the item needs no cutting.
            values[k] = std::atoi(item.GetString() + quote + 1);
            break;
        }
    }
}

// Takes the first record whose type lies in 201 to 300 and ignores any later one. If none fits,
// m_attr and m_values keep their former contents.
BOOL CFixViewWnd::SelectPageAttr(const ExtendedAttr* records, int count)
{
    for (int i = 0; records && i < count; ++i) {
        if (records[i].type < 201 || records[i].type > 300)
            continue;
        m_attr = records[i];
        // The text is ended by force before it is parsed as a string, in case the record fills the
        // whole array.
        m_attr.text[sizeof m_attr.text - 1] = '\0';
        ParseAttrText(m_attr.text, m_values);
        return TRUE;
    }
    return FALSE;
}

BOOL CFixViewWnd::StartData()
{
    // The former page is closed first, while m_values still holds the numbers it was opened with.
    // SelectPageAttr overwrites them further down.
    StopData();
    if (m_strPageSymbol.IsEmpty() || !g_pStockMgr)
        return FALSE;
    CStockKey* key = nullptr;
    if (!g_pStockMgr->NewFixPageStockKey(m_strPageSymbol, &key) || !key) {
        delete key;
        return FALSE;
    }
    // The key is handed over before its attributes are read, so a FALSE from any step below still
    // leaves m_pPageKey set. StopData takes it back.
    SetPageKey(key);
    const ExtendedAttr* records = nullptr;
    int count = 0;
    if (!key->ReadExtendAttr(&records, &count) || !records || count <= 0)
        return FALSE;
    if (!SelectPageAttr(records, count))
        return FALSE;
    // V1 is the number of the page. The call fills m_pageAttr, whose row count and row size all
    // later row arithmetic depends on.
    if (m_values[1] == -1 || !key->GetFixPageAttr(m_values[1], &m_pageAttr))
        return FALSE;
    // V2 is the number of the info table that delivers the template. Zero or less adds no
    // subscription.
    if (m_values[2] > 0) {
        if (!CStockKey::AddInfoData(m_values[2]))
            return FALSE;
        m_bInfoAdded = TRUE;
    }
    // Asked for last, once the row layout is known and the template's table is subscribed.
    key->AddFixPage(m_values[1], 1);
    return TRUE;
}

// May be called when nothing is open: both parts test their own state. It must run before m_values
// changes, since the page and the table are given back by the numbers stored there.
void CFixViewWnd::StopData()
{
    if (m_pPageKey) {
        m_pPageKey->RemoveFixPage(m_values[1]);
        SetPageKey(nullptr);
    }
    // taken back once for each time it was added, so that another view's
    // subscription of the same table stays
    if (m_values[2] > 0 && m_bInfoAdded) {
        CStockKey::RemoveInfoData(m_values[2]);
        m_bInfoAdded = FALSE;
    }
}

void CFixViewWnd::ResetData()
{
    if (m_pPageKey)
        m_pPageKey->UpdateData(1);
}

// Reads the template's table, waiting once at most. If the first call brings no bytes but the
// service answers, a modal loop runs until data is announced, the document completes or the timer
// fires after 1000 ms. A second call then reads again without waiting. Empty text counts as
// failure.
BOOL CFixViewWnd::ReadInfoData(CString& out, BOOL allowWait)
{
    if (m_values[2] < 0)
        return FALSE;
    out.Empty();
    void* delivered = nullptr;
    int length = 0;
    for (int call = 0; call < 2; ++call) {
        void* buffer = nullptr;
        int got = 0;
        const BOOL answering = VDGetInfoData(m_values[2], &buffer, &got);
        if (got > 0) {
            delivered = buffer;
            length = got;
            break;
        }
        // A buffer may come back even with a length of zero, and it is freed here because the loop
        // would otherwise drop it.
        if (buffer)
            VDFree(buffer);
        if (!answering || !allowWait)
            break;
        // Cleared before the timer starts, so that a timeout from an earlier wait is not taken for
        // this one.
        m_bTimedOut = FALSE;
        SetTimer(kWaitTimer, 1000, nullptr);
        m_bWaiting = TRUE;
        // Messages are still dispatched in this loop, so OnTimer, OnQuoteNotify and other handlers
        // of this view run while this method is on the stack. m_bWaiting tells them so.
        RunModalLoop();
        m_bWaiting = FALSE;
        if (m_bTimedOut)
            break;
        // Makes the second pass the last one: it reads, and gives up if there is still nothing.
        allowWait = FALSE;
    }
    BOOL ok = FALSE;
    if (delivered && static_cast<const char*>(delivered)[0] != '\0') {
        out = CString(static_cast<const char*>(delivered), length);
        ok = TRUE;
    }
    // Freed only after the text has been copied into out.
    if (delivered)
        VDFree(delivered);
    return ok;
}

// Gives the text of the root's first child alone: <r><page>abc</page><x>d</x></r> yields abc. An
// empty first child still returns TRUE, and ReadInfoPage rejects the empty text.
BOOL CFixViewWnd::ParseInfoXml(const CString& xml, CString& out)
{
    out.Empty();
    pugi::xml_document doc;
    // The text is in the program's own encoding whatever its declaration
    // names: the declaration does not choose how the bytes are read.
    if (!doc.load_buffer(xml.GetString(), static_cast<size_t>(xml.GetLength()), pugi::parse_default,
                         pugi::encoding_utf8))
        return FALSE;
    pugi::xml_node first = doc.document_element().first_child();
    if (!first)
        return FALSE;
    std::string text;
    NodeText(first, text);
    out = text.c_str();
    return TRUE;
}

BOOL CFixViewWnd::ReadInfoPage(CString& out)
{
    CString xml;
    return ReadInfoData(xml, TRUE) && ParseInfoXml(xml, out) && !out.IsEmpty();
}

// The body goes in before the style, because RefreshStyle reads the body back from the control and
// wraps a new head around it.
BOOL CFixViewWnd::LoadInfoPage()
{
    CString page;
    return ReadInfoPage(page) && ShowPageBody(page) && RefreshStyle();
}

// Ends a wait early. The modal loop is ended only if one is running, since the document can also
// complete outside a wait.
void CFixViewWnd::EndWait()
{
    KillTimer(kWaitTimer);
    if (m_bWaiting)
        EndModalLoop(0);
}

void CFixViewWnd::CEventHost::OnDocumentComplete(CString&)
{
    if (m_pView && m_pView->GetSafeHwnd())
        m_pView->EndWait();
}

// During a wait, ending the loop is enough: ReadInfoData reads again and its caller goes on to
// show the page. Reloading here as well would start a second load inside the first.
void CFixViewWnd::WakeOrReload()
{
    if (m_bWaiting) {
        KillTimer(kWaitTimer);
        EndModalLoop(0);
    } else {
        ReloadPage();
    }
}

BOOL CFixViewWnd::ShowPage() { return LoadInfoPage(); }

// The length counts bytes and only whole records are used. With a size of 82 and 25 rows, 830
// bytes give 10 rows, and 2500 bytes give 25.
BOOL CFixViewWnd::SetPageText(const char* text, int length)
{
    const int size = m_pageAttr.size;
    if (!text || length <= 0 || size <= 0)
        return FALSE;
    const int rows = std::min(m_pageAttr.count, length / size);
    return FillRows(text, rows, nullptr) != 0;
}

BOOL CFixViewWnd::OnPageData(int kind, const void* record) { return OnFixPageUpdate(kind, record) != 0; }

BOOL CFixViewWnd::ReloadPage()
{
    if (ShowPage()) {
        // Reopened only when there is no key, so a plain refresh keeps the running subscription.
        if (!m_pPageKey)
            OpenPage();
        if (m_pPageKey) {
            const char* rows = nullptr;
            const int got = m_pPageKey->ReadFixPageField(m_values[1], 0, m_pageAttr.count, &rows);
            if (got > 0)
                SetPageText(rows, got);
        }
    }
    AdjustBrowserSize();
    return TRUE;
}

// The key takes in the record first and then tells whether this view's page changed. If the record
// lists changed rows, only those are rewritten; with no list, or one that cannot be followed, the
// whole page is filled again. Returns 0 when nothing was done for this page.
int CFixViewWnd::OnFixPageUpdate(int kind, const void* record)
{
    if (!record || !m_pPageKey)
        return 0;
    if (!m_pPageKey->OnVDSDataNotify(static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(record)))
        return 0;
    if (!m_pPageKey->IsFixPageUpdated(m_values[1]))
        return 0;
    const char* bytes = static_cast<const char*>(record);
    // The scan stops at the end of the record: from byte 22, at most 490 bytes are read.
    const CString changes(bytes + kRowTextOffset,
                          static_cast<int>(strnlen(bytes + kRowTextOffset, kRecordSize - kRowTextOffset)));
    if (!changes.IsEmpty()) {
        CParamParser parser;
        parser.fnParseParam(changes);
        BOOL stopped = FALSE;
        for (int i = 0; i < parser.fnGetLength(); ++i) {
            int first = 0, count = 0;
            if (!parser.fnGetParamPair(i, first, count))
                continue;
            const char* rows = nullptr;
            const int got = m_pPageKey->ReadFixPageField(m_values[1], first, count, &rows);
            // Each pair is expected to give exactly one record. Any other positive length ends the
            // list and leads to the full refill below, which also rewrites the rows already done.
            if (got > 0 && got != m_pageAttr.size) {
                stopped = TRUE;
                break;
            }
            if (got == m_pageAttr.size) {
                CString id;
                // Rows in the list count from 0 and element ids from 1, so a first of 4 fills
                // sp005.
                id.Format("%d", first + 1);
                FillRows(rows, 1, id);
            }
        }
        if (!stopped)
            return 1;
    }
    const char* rows = nullptr;
    const int got = m_pPageKey->ReadFixPageField(m_values[1], 0, m_pageAttr.count, &rows);
    if (got <= 0)
        return 0;
    // Guards the division: a size of 0 gives no rows.
    FillRows(rows, std::min(m_pageAttr.count, m_pageAttr.size > 0 ? got / m_pageAttr.size : 0), nullptr);
    return 1;
}

// Writes count records into the elements sp001, sp002 and so on, or into those named by a
// comma-separated idList: "5,12" fills sp005 and sp012. The result is 1 whether or not the page
// has such elements.
int CFixViewWnd::FillRows(const char* rows, int count, const char* idList)
{
    const int size = m_pageAttr.size;
    // Rows whose first byte is zero count as no data: the cells are then written with empty text
    // and no class, which blanks the page. The size must be at least 2, because a record ends in a
    // two-byte mark.
    const BOOL data = rows && rows[0] != '\0' && size >= 2;
    CStringArray items;
    if (idList) {
        const CString list(idList);
        int start = 0;
        while (start <= list.GetLength()) {
            int end = list.Find(',', start);
            if (end < 0)
                end = list.GetLength();
            items.Add(list.Mid(start, end - start));
            start = end + 1;
        }
    }
    CStringArray ids, texts, classes;
    const char* at = rows;
    for (int i = 0; i < count; ++i) {
        CString id;
        if (idList) {
            // With fewer ids than rows, the surplus rows are left out.
            if (i >= items.GetSize())
                break;
            CString item = items[i];
            while (item.GetLength() < 3)
                item = "0" + item;
            id = "sp" + item;
        } else {
            id.Format("sp%03d", i + 1);
        }
        CString text;
        int highlight = 0;
        if (data) {
            // The text may fill its field without a terminating zero. With a size of 82 it takes
            // bytes 0 to 79 and the mark bytes 80 and 81.
            text = CString(at, static_cast<int>(strnlen(at, static_cast<size_t>(size - 2))));
            int16_t mark = 0;
            // Copied rather than read through a pointer, as records of any size may put the mark
            // at an unaligned address.
            std::memcpy(&mark, at + size - 2, sizeof mark);
            highlight = mark;
            at += size;
        }
        ids.Add(id);
        texts.Add(text);
        classes.Add(highlight == 2 ? "tg" : highlight == 1 ? "tr" : "");
    }
    // All cells go to the page in one script call instead of one per row.
    SetCells(ids, texts, classes);
    return 1;
}

BOOL CFixViewWnd::SetCell(const CString& id, const CString& text, int highlight)
{
    CStringArray ids, texts, classes;
    ids.Add(id);
    texts.Add(text);
    classes.Add(highlight == 2 ? "tg" : highlight == 1 ? "tr" : "");
    return SetCells(ids, texts, classes);
}

// Returns TRUE if at least one listed element was found and written; ids that the page lacks are
// passed over without an error.
BOOL CFixViewWnd::SetCells(const CStringArray& ids, const CStringArray& texts, const CStringArray& classes)
{
    if (!m_pHtml || !m_bDocReady || ids.GetSize() == 0)
        return FALSE;
    // one pass over the document's elements finds the first element of each
    // id or name, then each listed element takes its text and class
    CString list;
    // Each cell adds three literals, such as "sp001","7.5","tr", and the script steps through the
    // flat list by three.
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (i)
            list += ",";
        list += ScriptString(ids[i]) + "," + ScriptString(texts[i]) + "," + ScriptString(classes[i]);
    }
    // The lookup object has no prototype, so an id such as toString cannot match something
    // inherited. Setting innerText shows any markup in a row as plain text instead of making
    // elements of it.
    const CString script = "(function(c){var all=document.getElementsByTagName('*');if(!all.length)return 0;"
                           "var m=Object.create(null);for(var i=0;i<all.length;i++){var x=all[i];"
                           "if(x.id&&!(x.id in m))m[x.id]=x;var nm=x.getAttribute('name');"
                           "if(nm&&!(nm in m))m[nm]=x;}var n=0;for(var k=0;k<c.length;k+=3){var e=m[c[k]];"
                           "if(!e)continue;e.innerText=c[k+1];e.className=c[k+2];n++;}return n;})([" +
                           list + "])";
    CString found;
    if (!m_pHtml->ExecScript(script, &found))
        return FALSE;
    return std::atoi(found) > 0;
}

CString CFixViewWnd::GetBodyHtml()
{
    return m_pHtml && m_bDocReady ? m_pHtml->GetHtmlBody() : CString();
}

// ---------------------------------------------------------------- page text and style

BOOL CFixViewWnd::ShowPageBody(const CString& html)
{
    if (!m_bDocReady || html.IsEmpty() || !m_pHtml)
        return FALSE;
    // Set once so that the control parses the template; its body alone can then be read back and
    // set again in a new document.
    m_pHtml->SetHTML(html, 1);
    // the template's own head goes: the view's style head replaces it
    CString page;
    BuildHtmlDocument(CString(), m_pHtml->GetHtmlBody(), &page);
    m_pHtml->SetHTML(page, 1);
    return TRUE;
}

void CFixViewWnd::BuildStyleHead(CColorSet* scheme, int size, CString& head)
{
    // the same head as the basic-attribute view's page
    CString style;
    if (scheme)
        scheme->GetHtmlStyle(style);
    head = scheme ? CBaseAttrHtmlWnd::StyleHeadFor(style, size) : CString();
}

// Takes the body from the control rather than from the template, so rows already filled in survive
// a change of font or colors.
BOOL CFixViewWnd::RefreshStyle()
{
    if (!m_pHtml)
        return FALSE;
    const CString body = m_pHtml->GetHtmlBody();
    CString head;
    BuildStyleHead(GetColorSetOfWnd(this), m_fonts.GetSize(), head);
    CString page;
    BuildHtmlDocument(head, body, &page);
    m_pHtml->SetHTML(page, 1);
    CColorSet* scheme = GetColorSetOfWnd(this);
    m_pHtml->SetScrollBarColor(scheme ? scheme->GetStyle() : 0);
    return TRUE;
}

// Makes the control lay out its scroll bars again when the document's size differs from the cached
// one, or when the control asks for it. As the cache is shared, a size left by another view also
// counts as a change.
void CFixViewWnd::AdjustBrowserSize()
{
    if (!m_pHtml || !m_pHtml->GetSafeHwnd())
        return;
    CRect client;
    m_pHtml->GetClientRect(&client);
    const CSize doc(m_pHtml->GetHtmlDocWidth(), m_pHtml->GetHtmlDocHeight());
    CSize& cache = DocSizeCache();
    const BOOL changed = client.Width() > 0 && client.Height() > 0 && doc != cache;
    if (!changed && !m_pHtml->IsNeedRecalcScroll())
        return;
    cache = doc;
    // a nudge of the width makes the control lay out its scroll bars again
    m_pHtml->SetWindowPos(nullptr, 0, 0, client.Width() - 1, client.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Restores the full width: 800 becomes 799 and then 800 again. Without SWP_NOMOVE this call
    // also puts the control at the view's origin.
    m_pHtml->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------- printing

BOOL CFixViewWnd::PrintPage()
{
    return m_pHtml ? m_pHtml->IEDefaultPrint() : FALSE;
}

BOOL CFixViewWnd::PreviewPage()
{
    return m_pHtml ? m_pHtml->IEDefaultPrintPreview() : FALSE;
}

// ---------------------------------------------------------------- message handlers

void CFixViewWnd::OnSize(UINT nType, int cx, int cy)
{
    // A minimized or empty view leaves the control at its former size.
    if (nType == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || !m_pHtml || !m_pHtml->GetSafeHwnd())
        return;
    // Uses the same one-pixel nudge as AdjustBrowserSize, so the scroll bars follow the new size.
    m_pHtml->SetWindowPos(nullptr, 0, 0, cx - 1, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_pHtml->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
    Default();
}

void CFixViewWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kWaitTimer) {
        Default();
        return;
    }
    KillTimer(kWaitTimer);
    // Set before the loop ends, because ReadInfoData tests it as soon as RunModalLoop returns.
    m_bTimedOut = TRUE;
    if (m_bWaiting)
        EndModalLoop(0);
}

void CFixViewWnd::OnPaint()
{
    CPaintDC paint(this);   // validates; the browser control covers the view
}

void CFixViewWnd::OnFontCommand(UINT nID)
{
    BOOL changed = FALSE;
    switch (nID) {
    case kCmdFontLarger: changed = m_fonts.Increase(); break;
    case kCmdFontSmaller: changed = m_fonts.Decrease(); break;
    default: changed = m_fonts.ResetSize(); break;
    }
    // At the end of the size range nothing changes, and the document is not rebuilt.
    if (changed)
        RefreshStyle();
}

void CFixViewWnd::OnUpdateFontSize(CCmdUI* pCmdUI) { m_fonts.OnUpdateSizeCmd(pCmdUI); }
void CFixViewWnd::OnUpdateFontDefault(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

// Handles the service's notifications and returns 0 for those that do not concern this view. The
// record is raw bytes, so its numbers are copied out with memcpy.
LRESULT CFixViewWnd::OnQuoteNotify(WPARAM wParam, LPARAM lParam)
{
    const char* record = reinterpret_cast<const char*>(lParam);
    switch (static_cast<int>(wParam)) {
    // A new symbol table makes the old key stale, so the page is opened again even if it was open.
    case VDS_SYMBOL_TABLE:
        StartData();
        WakeOrReload();
        return 1;
    case VDS_EXCH_SYMBOL_CHANGE: {
        // Only a view that has not found its page yet cares about changed symbols.
        if (!record || m_pPageKey)
            return 0;
        int32_t count = 0;
        std::memcpy(&count, record, sizeof count);
        if (count < 1 || count > 10)
            return 0;
        const char* text = record + 4;
        const int length = static_cast<int>(strnlen(text, sizeof(VDSExchSymbolChange::text)));
        const int symbolLength = m_strPageSymbol.GetLength();
        if (symbolLength == 0)
            return 0;
        // Symbols stand in slots of 19 bytes after the four-byte count, at 0, 19, 38 and so on.
        // The page symbol is compared without regard to case, and only where it fits before the
        // end of the text.
        for (int at = 0; at < length; at += 19) {
            if (at + symbolLength <= length && strncasecmp(text + at, m_strPageSymbol, symbolLength) == 0) {
                StartData();
                WakeOrReload();
                return 1;
            }
        }
        return 0;
    }
    case VDS_INFO_DATA: {
        if (!record)
            return 0;
        int16_t type = 0;
        std::memcpy(&type, record, sizeof type);
        // The record begins with the table's number; news of other tables is ignored.
        if (type != m_values[2])
            return 0;
        WakeOrReload();
        return 1;
    }
    case VDS_FIX_PAGE: {
        const LRESULT result = OnPageData(VDS_FIX_PAGE, record);
        // New row texts can change the document's size.
        AdjustBrowserSize();
        return result;
    }
    default:
        return 0;
    }
}

LRESULT CFixViewWnd::OnLoginNotify(WPARAM wParam, LPARAM lParam)
{
    int32_t first = -1;
    if (lParam)
        std::memcpy(&first, reinterpret_cast<const void*>(lParam), sizeof first);
    // StartData stands last in the condition, so it runs only after a login reported with zeros
    // and only while no page is open.
    if (wParam == 0 && lParam && first == 0 && !m_pPageKey && StartData())
        ReloadPage();
    return 0;
}

LRESULT CFixViewWnd::OnRefreshMsg(WPARAM, LPARAM)
{
    // A zero cache makes the AdjustBrowserSize at the end of ReloadPage see a changed size and lay
    // out the scroll bars again.
    DocSizeCache() = CSize(0, 0);
    ResetData();
    ReloadPage();
    return 0;
}

// ---------------------------------------------------------------- the view with a page host

BEGIN_MESSAGE_MAP(CFixViewExWnd, CFixViewWnd)
    ON_MESSAGE(kMsgOpenAddress, OnOpenAddress)
END_MESSAGE_MAP()

CFixViewExWnd::CFixViewExWnd() = default;
CFixViewExWnd::~CFixViewExWnd() = default;

BOOL CFixViewExWnd::CreateContent()
{
    // the base hands the control this view's host (GetPageHost); the
    // template this view sets into the control reaches its four operations
    if (!CFixViewWnd::CreateContent())
        return FALSE;
    // These names must match the methods of CPageHost, through which the page's script calls back.
    // The control exists here, since the base call succeeded.
    return m_pHtml->AllowHostForOwnText({"OpenSymbol", "IsActiveView", "ClearHtmlData", "OpenUrl"});
}

// Decides from the address alone. The lower-case copy serves only the search for a command; the
// other tests use the text as given.
BOOL CFixViewExWnd::IsOpenableAddress(const CString& address)
{
    // a frame command anywhere in the text would be run by the dispatch
    CString lower = address;
    lower.MakeLower();
    if (address.IsEmpty() || lower.Find("command://") >= 0)
        return FALSE;
    if (web::IsTrustedUrl(address.GetString()))
        return TRUE;
    CPageUrl url;
    if (!url.Parse(address))
        return FALSE;
    const int rest = address.Find("://");
    switch (url.GetKind()) {
    case URL_MODULE:
        return TRUE;   // the program's own windows
    case URL_HTTP:
    case URL_HTTP2:
    case URL_HTTP_F10:
    case URL_OHTTP:
        return web::IsTrustedUrl(("http" + address.Mid(rest)).GetString());
    case URL_OHTTPS:
        return web::IsTrustedUrl(("https" + address.Mid(rest)).GetString());
    default:
        return FALSE;  // page files are local paths
    }
}

void CFixViewExWnd::EndWait() { CFixViewWnd::EndWait(); }

// The key is made only to learn the symbol's type and is deleted on every path. Type 31 with
// subtype 1 posts command 31, with subtype 0 command 32; other symbols do nothing.
void CFixViewExWnd::CPageHost::OpenSymbol(CString& text, CString&)
{
    auto* main = dynamic_cast<IFrameSymbolEntry*>(GetMainFrameOfWnd(m_pView));
    if (!main || !g_pStockMgr)
        return;
    CStockKey* key = nullptr;
    if (!g_pStockMgr->NewStockKey(text, &key, 1) || !key) {
        delete key;
        return;
    }
    if (key->GetSymbolType() == 31) {
        if (key->GetSubType() == 1)
            main->PostSymbolCommand(31, text);
        else if (key->GetSubType() == 0)
            main->PostSymbolCommand(32, text);
    }
    delete key;
}

void CFixViewExWnd::CPageHost::IsActiveView(int* active)
{
    if (active)
        *active = m_pView->IsOnCurrentScreen() ? 1 : 0;
}

void CFixViewExWnd::CPageHost::ClearHtmlData(CString& name1, CString& name2, CString& name3)
{
    VDClearHtmlData(name1, name2, name3);
}

void CFixViewExWnd::CPageHost::OpenUrl(CString& address)
{
    auto* main = dynamic_cast<IFramePages*>(GetMainFrameOfWnd(m_pView));
    IAppServices* app = GetAppServices();
    if (address.IsEmpty() || !main || !app)
        return;
    // The template is the quote service's text, not a trusted host's page:
    // it opens only web pages of the trusted hosts and the program's own
    // windows, never a page file, a command or a plug-in.
    const CString expanded = app->ExpandUrlMacros(address);
    // Tested after the macros are expanded, so the text that is judged is the text that will be
    // opened.
    if (!IsOpenableAddress(expanded)) {
        FixViewLog().Write(QVLOG_WARN, "CFixViewExWnd::OpenUrl: address refused: %s", expanded.GetString());
        return;
    }
    // Run from the view's queue, not inside the page's call: what it opens
    // may replace this view, its control and the page making the call.
    m_pView->m_pendingUrls.push_back(expanded);
    // One message is posted for each queued address, and OnOpenAddress takes one address per
    // message, in the order they came.
    m_pView->PostMessage(kMsgOpenAddress);
}

LRESULT CFixViewExWnd::OnOpenAddress(WPARAM, LPARAM)
{
    if (m_pendingUrls.empty())
        return 0;
    const CString address = m_pendingUrls.front();
    // The address is copied and removed before it is opened, because opening it may destroy this
    // view. After ExecuteUrl no member is touched.
    m_pendingUrls.erase(m_pendingUrls.begin());
    if (auto* main = dynamic_cast<IFramePages*>(GetMainFrameOfWnd(this)))
        main->ExecuteUrl(address, 0);
    return 0;
}
