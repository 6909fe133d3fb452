// Documents, document templates and the document manager.
#include "win32/app.h"
#include "win32/doc.h"
#include "win32/view.h"
#include "win32/winerror.h"

#include <algorithm>
#include <cstdio>

namespace {

// The index is stored plus one, because a null POSITION means the end of a walk: index 0 becomes 1
// and stays distinct from null, index 2 becomes 3.
POSITION PosOf(size_t index) { return reinterpret_cast<POSITION>(static_cast<uintptr_t>(index + 1)); }
// A null position wraps round to the largest size_t, so callers test the position itself as well
// as the range before they use the result.
size_t IndexOf(POSITION pos) { return static_cast<size_t>(reinterpret_cast<uintptr_t>(pos)) - 1; }

// Picks the zero-based field out of a newline-separated string. With "A\nB\nC" and index 1, the
// loop finds the newline at 1 and sets start to 2, the next newline is at 3, and "B" is returned.
// An index past the last field gives an empty string.
CString SubString(const CString& full, int index) {
    const std::string& s = full.str();
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        size_t nl = s.find('\n', start);
        if (nl == std::string::npos) return CString();
        start = nl + 1;
    }
    size_t end = s.find('\n', start);
    return CString(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

} // namespace

// ----------------------------------------------------------------------------
// CDocument

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

// Views are detached here, not destroyed. The template is told last, so that its own bookkeeping
// drops the pointer to this document.
CDocument::~CDocument() {
    for (CView* v : m_viewList) v->m_pDocument = nullptr;  // views outliving the document forget it
    m_viewList.clear();
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

// Null is taken as an empty title. The frames build their captions from the document, so each
// visible one is refreshed at once.
void CDocument::SetTitle(LPCSTR lpszTitle) {
    m_strTitle = lpszTitle ? lpszTitle : "";
    UpdateFrameCounts();
}

// The title becomes whatever follows the last slash of either kind: in "C:\docs\a.txt" the last
// one is at 7, which gives "a.txt". A path without a separator is used whole, and a null path
// empties both path and title.
void CDocument::SetPathName(LPCSTR lpszPathName, BOOL) {
    m_strPathName = lpszPathName ? lpszPathName : "";
    std::string p = m_strPathName.str();
    size_t slash = p.find_last_of("/\\");
    SetTitle(slash == std::string::npos ? p.c_str() : p.c_str() + slash + 1);
}

BOOL CDocument::IsModified() { return m_bModified; }
void CDocument::SetModifiedFlag(BOOL bModified) { m_bModified = bModified; }

// Null and already listed views are ignored, so a view is held at most once and one RemoveView is
// enough to drop it.
void CDocument::AddView(CView* pView) {
    if (!pView || std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end()) return;
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

// Removing the last view of an auto-delete document ends in OnCloseDocument, which deletes the
// document. Nothing may use the document after this call unless m_bAutoDelete is known to be off.
void CDocument::RemoveView(CView* pView) {
    auto it = std::find(m_viewList.begin(), m_viewList.end(), pView);
    if (it == m_viewList.end()) return;
    m_viewList.erase(it);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const { return m_viewList.empty() ? nullptr : PosOf(0); }

// Returns the view at the position and moves the position on, setting it to null after the last
// one. Positions are plain indexes, so removing a view in the middle of a walk shifts the ones
// behind it.
CView* CDocument::GetNextView(POSITION& rPosition) const {
    size_t i = IndexOf(rPosition);
    if (!rPosition || i >= m_viewList.size()) {
        rPosition = nullptr;
        return nullptr;
    }
    rPosition = i + 1 < m_viewList.size() ? PosOf(i + 1) : nullptr;
    return m_viewList[i];
}

// Walks a copy, since OnUpdate may add or remove views and would invalidate iterators of the live
// list. The second search skips views removed by an earlier OnUpdate, whose pointers may be dead.
// Views added meanwhile are not called in this pass, and a null sender excludes nobody.
void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    std::vector<CView*> views = m_viewList;
    for (CView* v : views)
        if (v != pSender && std::find(m_viewList.begin(), m_viewList.end(), v) != m_viewList.end()) v->OnUpdate(pSender, lHint, pHint);
}

void CDocument::OnChangedViewList() {
    if (m_viewList.empty() && m_bAutoDelete) {
        OnCloseDocument();
        // The document may already be deleted at this point, so no member can be touched.
        return;
    }
    UpdateFrameCounts();
}

// Numbers the distinct frames that show this document through a visible view, in view order. A
// frame holding several views counts once. Two frames get 1 and 2; when one goes, the other falls
// back to 0, which stands for no number.
void CDocument::UpdateFrameCounts() {
    std::vector<CFrameWnd*> frames;
    for (CView* v : m_viewList) {
        if (!v->IsWindowVisible()) continue;
        CFrameWnd* f = v->GetParentFrame();
        if (f && std::find(frames.begin(), frames.end(), f) == frames.end()) frames.push_back(f);
    }
    int n = static_cast<int>(frames.size());
    int i = 1;
    for (CFrameWnd* f : frames) {
        f->m_nWindow = n > 1 ? i++ : 0;
        f->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    // The path is emptied directly and not through SetPathName, which would also wipe the default
    // title that OpenDocumentFile has set just before this call.
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR) {
    // Reading a file is the document class's own: without an override there
    // is nothing that could take the file's contents.
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}

BOOL CDocument::OnSaveDocument(LPCSTR) {
    SetLastError(ERROR_NOT_SUPPORTED);  // as OnOpenDocument: nothing is written over an existing file
    return FALSE;
}

// Closes frame by frame until no view is left, then empties the document and, if it is
// auto-delete, deletes it. Callers must treat the pointer as gone afterwards. With m_bAutoDelete
// off, the object survives without views.
void CDocument::OnCloseDocument() {
    BOOL autoDelete = m_bAutoDelete;
    // With the flag still on, removing the last view would re-enter this method through
    // OnChangedViewList and delete the document in the middle of the loop.
    m_bAutoDelete = FALSE;  // not deleted while its frames close
    while (!m_viewList.empty()) {
        // Starts again from the front each time, because destroying one frame can take several
        // views out of the list.
        CView* v = m_viewList.front();
        CFrameWnd* f = v->GetParentFrame();
        if (f) {
            PreCloseFrame(f);
            f->DestroyWindow();
        } else {
            v->DestroyWindow();
        }
        if (!m_viewList.empty() && m_viewList.front() == v) RemoveView(v);  // a view that did not go with its window
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete) delete this;
}

// Changes need saving only when the last frame goes. If any view sits in a different frame the
// answer is TRUE at once, without calling SaveModified.
BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg) {
    for (CView* v : m_viewList) {
        CFrameWnd* f = v->GetParentFrame();
        if (f && f != pFrameArg) return TRUE;  // another frame keeps showing it
    }
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

BOOL CDocument::SaveModified() {
    if (!IsModified()) return TRUE;
    // Changes are kept: the document is saved, and a failed save keeps it open.
    return DoFileSave();
}

// The path is adopted only after OnSaveDocument succeeds, so a failed save leaves the old path and
// title in place. The modified flag is not changed here; that is up to the OnSaveDocument
// override.
BOOL CDocument::DoSave(LPCSTR lpszPathName, BOOL bReplace) {
    if (!lpszPathName || !*lpszPathName) {
        SetLastError(ERROR_INVALID_PARAMETER);  // choosing a file needs the file dialogs
        return FALSE;
    }
    // The argument may point into m_strPathName, as it does from DoFileSave, and SetPathName
    // overwrites that string. The copy keeps the text valid.
    CString path = lpszPathName;
    if (!OnSaveDocument(path.GetString())) return FALSE;
    if (bReplace) SetPathName(path.GetString());
    return TRUE;
}

BOOL CDocument::DoFileSave() {
    if (m_strPathName.IsEmpty()) return DoSave(nullptr);
    return DoSave(m_strPathName.GetString());
}

void CDocument::ReportSaveLoadException(LPCSTR lpszPathName, void*, BOOL bSaving, UINT) {
    std::fprintf(stderr, "win32ui: document %s failed: %s\n", bSaving ? "save" : "load", lpszPathName ? lpszPathName : "");
}

void CDocument::Serialize(CArchive&) {}

void CDocument::OnFinalRelease() { OnCloseDocument(); }

// The document's own message map goes first; the template sees a command only if the document did
// not handle it.
BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::OnFileClose() {
    if (!SaveModified()) return;
    // Has to stay the last statement, since the document may delete itself here.
    OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }
void CDocument::OnFileSaveAs() { DoSave(nullptr); }

// ----------------------------------------------------------------------------
// CDocTemplate

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocTemplate, CCmdTarget)
END_MESSAGE_MAP()

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {}

CDocTemplate::~CDocTemplate() = default;

// Does nothing once the strings are loaded, so the constructors and AddDocTemplate can both call
// it. A resource ID of zero leaves the strings empty.
void CDocTemplate::LoadTemplate() {
    if (m_strDocStrings.IsEmpty() && m_nIDResource) AfxLoadString(m_nIDResource, m_strDocStrings);
}

// The result is TRUE even for a missing field, which comes back as an empty string, so callers
// check for emptiness too.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
    rString = SubString(m_strDocStrings, static_cast<int>(index));
    return TRUE;
}

void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }
void CDocTemplate::RemoveDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = nullptr; }

// An object of the wrong class is deleted and null returned. A good one is registered through the
// virtual AddDocument, so the template lists it before it has a frame or view.
CDocument* CDocTemplate::CreateNewDocument() {
    if (!m_pDocClass) return nullptr;
    CObject* obj = m_pDocClass->CreateObject();
    auto* doc = dynamic_cast<CDocument*>(obj);
    if (!doc) {
        delete obj;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

// The context carries the document and the view class to LoadFrame. It lives on the stack, so it
// is valid only for the duration of that call.
CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (!m_pFrameClass) return nullptr;
    CObject* obj = m_pFrameClass->CreateObject();
    auto* frame = dynamic_cast<CFrameWnd*>(obj);
    if (!frame) {
        delete obj;
        return nullptr;
    }
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Stops at the first document that cannot be saved; those handled before it stay saved.
BOOL CDocTemplate::SaveAllModified() {
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        CDocument* d = GetNextDoc(pos);
        if (!d->SaveModified()) return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    // Collected first, because closing a document can take it out of the list. With two documents,
    // closing index 0 would move the second one to 0 while the position already pointed at 1, and
    // it would be missed.
    std::vector<CDocument*> docs;
    POSITION pos = GetFirstDocPosition();
    while (pos) docs.push_back(GetNextDoc(pos));
    for (CDocument* d : docs) d->OnCloseDocument();
}

// An already open path wins over the extension, and both comparisons ignore case. Anything else, a
// null path included, still yields yesAttemptForeign, so each template remains a candidate.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCSTR lpszPathName, CDocument*& rpDocMatch) {
    rpDocMatch = nullptr;
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        CDocument* d = GetNextDoc(pos);
        if (lpszPathName && d->GetPathName().CompareNoCase(lpszPathName) == 0) {
            rpDocMatch = d;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    GetDocString(ext, filterExt);
    if (!ext.IsEmpty() && lpszPathName) {
        std::string p = lpszPathName;
        // The length test comes first because the subtraction is unsigned: "a" against ".txt"
        // would wrap. For "a.TXT" it takes the text from 1 on, ".TXT", which matches.
        if (p.size() >= ext.str().size() && CString(p.substr(p.size() - ext.str().size())).CompareNoCase(ext.GetString()) == 0)
            return yesAttemptNative;
    }
    return yesAttemptForeign;
}

// ----------------------------------------------------------------------------
// CMultiDocTemplate

IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {
    LoadTemplate();
}

CMultiDocTemplate::~CMultiDocTemplate() {
    // The documents live on, and their destructors call RemoveDocument through this pointer unless
    // it is cleared.
    for (CDocument* d : m_docList) d->m_pDocTemplate = nullptr;
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const { return m_docList.empty() ? nullptr : PosOf(0); }

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const {
    size_t i = IndexOf(rPos);
    if (!rPos || i >= m_docList.size()) {
        rPos = nullptr;
        return nullptr;
    }
    rPos = i + 1 < m_docList.size() ? PosOf(i + 1) : nullptr;
    return m_docList[i];
}

// Sets the back pointer and the list entry together; RemoveDocument undoes both.
void CMultiDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    m_docList.push_back(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc) {
    CDocTemplate::RemoveDocument(pDoc);
    m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), pDoc), m_docList.end());
}

// A null path makes a new document, any other path opens a file. The frame is created before the
// content is loaded, and the initial update comes last, when the views have data to show.
CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* doc = CreateNewDocument();
    if (!doc) return nullptr;
    BOOL autoDelete = doc->m_bAutoDelete;
    // If a failing frame took its view down with the flag on, the document would delete itself and
    // the delete below would hit it a second time.
    doc->m_bAutoDelete = FALSE;  // kept if the frame fails
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        delete doc;
        return nullptr;
    }
    if (!lpszPathName) {
        SetDefaultTitle(doc);
        if (!bMakeVisible) doc->m_bEmbedded = TRUE;
        if (!doc->OnNewDocument()) {
            frame->DestroyWindow();
            return nullptr;
        }
        // Counted only after success, so a number whose OnNewDocument failed is used again for the
        // next document.
        m_nUntitledCount++;
    } else {
        if (!doc->OnOpenDocument(lpszPathName)) {
            frame->DestroyWindow();
            return nullptr;
        }
        doc->SetPathName(lpszPathName);
    }
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

// The number is one above the documents created so far: a name of "Sheet" with a count of 2 gives
// "Sheet3". Without a name in the resource string it is "Untitled3".
void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString name;
    if (!GetDocString(name, docName) || name.IsEmpty()) name = "Untitled";
    name.AppendFormat("%u", m_nUntitledCount + 1);
    pDocument->SetTitle(name.GetString());
}

// ----------------------------------------------------------------------------
// CSingleDocTemplate

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {
    LoadTemplate();
}

CSingleDocTemplate::~CSingleDocTemplate() {
    if (m_pOnlyDoc) m_pOnlyDoc->m_pDocTemplate = nullptr;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const { return m_pOnlyDoc ? PosOf(0) : nullptr; }

// There is one document at most, so any non-null position yields it and the walk ends at once.
CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const {
    CDocument* d = rPos ? m_pOnlyDoc : nullptr;
    rPos = nullptr;
    return d;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
    CDocTemplate::RemoveDocument(pDoc);
    if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
}

// Reuses the existing document and the frame of its first view, after saving pending changes; if
// that save fails, nothing is replaced. The created flag limits the cleanup on failure to a
// document made in this call, so an existing one keeps its window.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* doc = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    bool created = false;
    if (doc) {
        if (!doc->SaveModified()) return nullptr;
        POSITION pos = doc->GetFirstViewPosition();
        if (pos) frame = doc->GetNextView(pos)->GetParentFrame();
    } else {
        doc = CreateNewDocument();
        if (!doc) return nullptr;
        created = true;
    }
    if (!frame) {
        BOOL autoDelete = doc->m_bAutoDelete;
        doc->m_bAutoDelete = FALSE;
        frame = CreateNewFrame(doc, nullptr);
        doc->m_bAutoDelete = autoDelete;
        if (!frame) {
            if (created) delete doc;
            return nullptr;
        }
    }
    if (!lpszPathName) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            if (created) frame->DestroyWindow();
            return nullptr;
        }
    } else {
        if (!doc->OnOpenDocument(lpszPathName)) {
            if (created) frame->DestroyWindow();
            return nullptr;
        }
        doc->SetPathName(lpszPathName);
    }
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString name;
    if (!GetDocString(name, docName) || name.IsEmpty()) name = "Untitled";
    pDocument->SetTitle(name.GetString());
}

// ----------------------------------------------------------------------------
// CDocManager

CDocManager::~CDocManager() {
    // Only templates flagged auto-delete belong to the manager; the others are left alone.
    for (CDocTemplate* t : m_templateList)
        if (t->m_bAutoDelete) delete t;
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate) {
    // A template listed twice would be deleted twice by the destructor.
    if (!pTemplate || std::find(m_templateList.begin(), m_templateList.end(), pTemplate) != m_templateList.end()) return;
    pTemplate->LoadTemplate();
    m_templateList.push_back(pTemplate);
}

POSITION CDocManager::GetFirstDocTemplatePosition() const { return m_templateList.empty() ? nullptr : PosOf(0); }

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& pos) const {
    size_t i = IndexOf(pos);
    if (!pos || i >= m_templateList.size()) {
        pos = nullptr;
        return nullptr;
    }
    pos = i + 1 < m_templateList.size() ? PosOf(i + 1) : nullptr;
    return m_templateList[i];
}

// Asks each template and keeps the highest confidence, relying on the order of the enum values.
// The comparison is strict, so on a tie the template added first wins. A file that is already open
// is not loaded again: its first view's frame is activated and the same document returned.
CDocument* CDocManager::OpenDocumentFile(LPCSTR lpszFileName) {
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestConf = CDocTemplate::noAttempt;
    CDocument* open = nullptr;
    for (CDocTemplate* t : m_templateList) {
        CDocument* match = nullptr;
        CDocTemplate::Confidence c = t->MatchDocType(lpszFileName, match);
        if (c > bestConf) {
            bestConf = c;
            best = t;
            if (c == CDocTemplate::yesAlreadyOpen) open = match;
        }
    }
    if (open) {
        POSITION pos = open->GetFirstViewPosition();
        if (pos)
            if (CFrameWnd* f = open->GetNextView(pos)->GetParentFrame()) f->ActivateFrame();
        return open;
    }
    return best ? best->OpenDocumentFile(lpszFileName) : nullptr;
}

BOOL CDocManager::SaveAllModified() {
    for (CDocTemplate* t : m_templateList)
        if (!t->SaveAllModified()) return FALSE;
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession) {
    for (CDocTemplate* t : m_templateList) t->CloseAllDocuments(bEndSession);
}

int CDocManager::GetOpenDocumentCount() {
    int n = 0;
    for (CDocTemplate* t : m_templateList) {
        POSITION pos = t->GetFirstDocPosition();
        while (pos) {
            // Called only to advance the position; the document itself is not needed for the
            // count.
            t->GetNextDoc(pos);
            ++n;
        }
    }
    return n;
}

// The template added first serves File New, with the null path asking for a new document. Without
// templates the command does nothing.
void CDocManager::OnFileNew() {
    if (!m_templateList.empty()) m_templateList.front()->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen() {
    std::fprintf(stderr, "win32ui: File Open needs the file dialogs\n");
}
