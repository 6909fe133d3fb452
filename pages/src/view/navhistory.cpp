// Navigation history of a document window.
#include "pages/view/navhistory.h"

#include "panelink.h"
#include "common/frame/framepages.h"

#include "pages/records/pageurl.h"
#include "common/base/qvcpathmgr.h"
#include "pages/view/childviewwnd.h"
#include "pages/view/pagedocument.h"
#include "common/base/appservices.h"

#include "win32/files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr const char* kHelpMarker = ";TarvelHELP";
constexpr int kHongKongModule = 16;

// The address text with its query replaced by the parameters, or the
// parameters appended when it has none.
CString WithQuery(const CPageUrl& url, const CString& params)
{
    CString text = url.GetUrl();
    const CString old = url.GetQuery();
    const int mark = text.Find('?');
    if (!old.IsEmpty() && mark >= 0) {
        const int at = text.Find(old, mark + 1);
        if (at >= 0) {
            text.Delete(at, old.GetLength());
            text.Insert(at, params);
            return text;
        }
    }
    if (mark < 0)
        text += '?';
    return text + params;
}

// The symbol that the document's view has the document follow: only for
// company-profile addresses and the Hong Kong module view (module 16).
CString FollowedSymbol(IPageDocument* pDoc)
{
    if (!pDoc)
        return CString();
    const CPageUrl url = pDoc->GetPageUrl();
    const bool follows = url.GetKind() == URL_HTTP_F10 ||
                         (url.GetKind() == URL_MODULE && std::atoi(url.GetAddress().GetString()) == kHongKongModule);
    CChildViewWnd* view = follows ? pDoc->GetViewWindow() : nullptr;
    CString symbol;
    if (!view || !view->GetFollowedSymbol(symbol))
        return CString();
    return symbol;
}

// Opens the entry in the document's main frame: the page as it was left
// when there is one, else the entry's address.
BOOL OpenInMainFrame(IPageDocument* pDoc, CNavHistoryItem* pItem)
{
    CWnd* main = pDoc ? pDoc->GetMainFrameWnd() : nullptr;
    if (!main || !pItem)
        return FALSE;
    const CPageUrl target = pItem->GetTarget();
    if (!pItem->GetTempFile().IsEmpty()) {
        // Leaving a view that makes the document follow its symbol: the page
        // comes back showing that symbol.
        const CString symbol = FollowedSymbol(GetActivePageDocument(main));
        const CString address = BuildUrlText(URL_PAGE, pItem->GetTempFile(), symbol);
        if (IPageDocument* doc = pDoc->OpenInMainFrame(address, 13)) {
            // The page shows its own address again, not the temporary file:
            // saving it must reach the user's page, and the file goes with
            // the entry.
            CPageUrl shown = target;
            CPageUrl withSymbol;
            if (!symbol.IsEmpty() && withSymbol.Parse(WithQuery(target, symbol)))
                shown = withSymbol;
            doc->SetPageUrl(shown);
            doc->SetTitleText(pItem->GetTitle());
            doc->SetPageModified(pItem->GetChangeLevel(), TRUE, TRUE);
            return TRUE;
        }
    }
    if (IPageDocument* doc = pDoc->OpenInMainFrame(target.GetUrl(), 13)) {
        doc->SetTitleText(pItem->GetTitle());
        return TRUE;
    }
    return FALSE;
}

CNavHistory::Opener g_opener = &OpenInMainFrame;
CNavHistory::TempFileDropped g_tempFileDropped = nullptr;

CString Expanded(const CString& text)
{
    CString out = text;
    if (const IAppServices* app = GetAppServices())
        out = app->ExpandUrlMacros(out);
    const int at = out.Find(kHelpMarker);
    if (at >= 0)
        out.Delete(at, static_cast<int>(std::strlen(kHelpMarker)));
    return out;
}

} // namespace

CNavHistoryItem::CNavHistoryItem() : m_pTarget(std::make_unique<CPageUrl>()) {}

CNavHistoryItem::~CNavHistoryItem()
{
    if (m_strTempFile.IsEmpty())
        return;
    // A file or stored copy that cannot be removed is left behind.
    std::remove(win32::ResolvePath(m_strTempFile.GetString()).c_str());
    if (g_tempFileDropped)
        g_tempFileDropped(m_strTempFile);
}

CPageUrl CNavHistoryItem::GetTarget() const { return *m_pTarget; }

void CNavHistory::SetOpener(Opener opener) { g_opener = opener ? opener : &OpenInMainFrame; }

void CNavHistory::SetTempFileDropped(TempFileDropped dropped) { g_tempFileDropped = dropped; }

CNavHistory::CNavHistory() = default;

CNavHistory::~CNavHistory() { Clear(); }

BOOL CNavHistory::Init(IPageDocument* pDoc, int nCapacity, int nListLimit)
{
    m_pDoc = pDoc;
    if (nCapacity <= 0)
        return FALSE;
    Clear();
    m_entries.assign(static_cast<size_t>(nCapacity), nullptr);
    m_nCurrent = -1;
    m_nNavigating = -1;
    m_nListLimit = nListLimit;
    return TRUE;
}

void CNavHistory::Clear()
{
    for (auto& e : m_entries) {
        delete e;
        e = nullptr;
    }
    m_nCurrent = -1;
}

BOOL CNavHistory::IsOpening(IPageDocument* pDoc) const
{
    if (m_nNavigating < 0 || m_nNavigating >= GetCapacity() || !m_entries[static_cast<size_t>(m_nNavigating)])
        return FALSE;
    const CNavHistoryItem* item = m_entries[static_cast<size_t>(m_nNavigating)];
    const CString a = Expanded(item->m_pTarget->GetUrl());
    const CString b = Expanded(pDoc->GetUrlText());
    if (!a.IsEmpty() && !b.IsEmpty() && a.CompareNoCase(b) == 0)
        return TRUE;
    return item->m_strTempFile == pDoc->GetAddress();
}

BOOL CNavHistory::AddDocument(IPageDocument* pDoc)
{
    if (!pDoc)
        return FALSE;
    if (IsOpening(pDoc))
        return TRUE;
    if (m_entries.empty())
        return FALSE;
    auto* item = new (std::nothrow) CNavHistoryItem;
    if (!item)
        return FALSE;
    *item->m_pTarget = pDoc->GetPageUrl();
    item->m_strTitle = pDoc->AsDocument()->GetTitle();
    ++m_nCurrent;
    for (size_t i = static_cast<size_t>(m_nCurrent); i < m_entries.size(); ++i) {
        delete m_entries[i];
        m_entries[i] = nullptr;
    }
    if (m_nCurrent >= GetCapacity()) {
        delete m_entries.front();
        m_entries.erase(m_entries.begin());
        m_entries.push_back(nullptr);
        m_nCurrent = GetCapacity() - 1;
    }
    m_entries[static_cast<size_t>(m_nCurrent)] = item;
    return TRUE;
}

BOOL CNavHistory::UpdateCurrent(IPageDocument* pDoc)
{
    if (!pDoc)
        return FALSE;
    if (IsOpening(pDoc))
        return TRUE;
    CNavHistoryItem* item = GetCurrent();
    if (!item)
        return FALSE;
    *item->m_pTarget = pDoc->GetPageUrl();
    item->m_strTitle = pDoc->AsDocument()->GetTitle();
    return TRUE;
}

BOOL CNavHistory::SaveState(IPageDocument* pDoc)
{
    CNavHistoryItem* item = GetCurrent();
    if (!item || !pDoc)
        return FALSE;
    if (item->m_pTarget->GetKind() == URL_PAGE && pDoc->IsPageDoc() && pDoc->GetPageSet()) {
        item->m_nChangeLevel = pDoc->GetModifiedLevel();
        CString file = item->m_strTempFile;
        if (file.IsEmpty() && GetQvcPathMgr().IsInit())
            file = GetQvcPathMgr().NewTempFileName();
        const CPageUrl before = pDoc->GetPageUrl();
        const CString title = pDoc->AsDocument()->GetTitle();
        const int level = pDoc->GetModifiedLevel();
        if (file.IsEmpty() || !pDoc->AsDocument()->OnSaveDocument(file))
            return FALSE;
        // Saving pointed the document at the file; it keeps showing the entry.
        pDoc->AsDocument()->SetTitle(title);
        pDoc->RestoreAddress(before, level);
        item->m_strTempFile = file;
    }
    // A module view with a state of its own leaves it with the entry, and
    // one with parameters writes them into the address it is left at.
    if (item->m_pTarget->GetKind() == URL_MODULE)
        if (CChildViewWnd* view = pDoc->GetViewWindow()) {
            CString state;
            if (view->GetViewStateText(state))
                item->m_strViewState = state;
            CString params;
            if (view->GetAddressParams(params)) {
                CPageUrl url;
                if (url.Parse(WithQuery(pDoc->GetPageUrl(), params))) {
                    pDoc->SetPageUrl(url);
                    *item->m_pTarget = url;
                    pDoc->AddToRecent();
                }
            }
        }
    return TRUE;
}

BOOL CNavHistory::CanStep(int nDelta) const
{
    if (m_nCurrent < 0 || m_entries.empty())
        return FALSE;
    const int slot = m_nCurrent + nDelta;
    return slot >= 0 && slot < GetCapacity() && m_entries[static_cast<size_t>(slot)] != nullptr;
}

BOOL CNavHistory::Go(int nDelta)
{
    if (!CanStep(nDelta))
        return FALSE;
    const int slot = m_nCurrent + nDelta;
    m_nNavigating = slot;
    const BOOL opened = g_opener(m_pDoc, m_entries[static_cast<size_t>(slot)]);
    m_nNavigating = -1;
    if (opened) {
        m_nCurrent = slot;
        return TRUE;
    }
    RemoveAt(slot);
    return FALSE;
}

int CNavHistory::GetBackList(std::vector<CNavHistoryItem*>& out) const
{
    out.clear();
    if (m_nCurrent < 0)
        return 0;
    for (int i = m_nCurrent - 1; i >= 0 && static_cast<int>(out.size()) < m_nListLimit; --i) {
        if (!m_entries[static_cast<size_t>(i)])
            break;
        out.insert(out.begin(), m_entries[static_cast<size_t>(i)]);
    }
    return static_cast<int>(out.size());
}

int CNavHistory::GetForwardList(std::vector<CNavHistoryItem*>& out) const
{
    out.clear();
    if (m_nCurrent < 0)
        return 0;
    for (int i = m_nCurrent + 1; i < GetCapacity() && static_cast<int>(out.size()) < m_nListLimit; ++i) {
        if (!m_entries[static_cast<size_t>(i)])
            break;
        out.push_back(m_entries[static_cast<size_t>(i)]);
    }
    return static_cast<int>(out.size());
}

CNavHistoryItem* CNavHistory::GetCurrent() const
{
    if (m_nCurrent < 0 || m_nCurrent >= GetCapacity())
        return nullptr;
    return m_entries[static_cast<size_t>(m_nCurrent)];
}

CNavHistoryItem* CNavHistory::GetNavigatingItem() const
{
    if (m_nNavigating >= 0 && m_nNavigating < GetCapacity() && m_entries[static_cast<size_t>(m_nNavigating)])
        return m_entries[static_cast<size_t>(m_nNavigating)];
    return GetCurrent();
}

BOOL CNavHistory::IsCurrent(IPageDocument* pDoc) const
{
    const CNavHistoryItem* item = GetCurrent();
    return item && pDoc && *item->m_pTarget == pDoc->GetPageUrl();
}

BOOL CNavHistory::RemoveAt(int nSlot)
{
    if (nSlot < 0 || nSlot >= GetCapacity())
        return FALSE;
    delete m_entries[static_cast<size_t>(nSlot)];
    m_entries.erase(m_entries.begin() + nSlot);
    m_entries.push_back(nullptr);
    if (m_nCurrent >= nSlot)
        --m_nCurrent;
    return TRUE;
}
