// The page documents' file forms shared by every document (layout and link
// documents, untitled titles, address parameters) and the look-ups of a page
// document (see pages/view/pagedocument.h).
#include "pages/view/pagedocument.h"

#include "common/frame/documentpanes.h"
#include "common/menu/menuconfig_text.h"
#include "pages/records/pagelayout.h"

#include "msxml/msxml.h"
#include "qvcommon/qvcommon.h"
#include "qvrcfile/qvrcfile.h"
#include "win32/afxwin.h"
#include "win32/files.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// One counter for all documents of the process, so titles are numbered across them.
int g_untitledCounter = 1;

// A layout document's root read from XML text.
BOOL ReadLayoutText(const CString& xml, CPageLayout& layout)
{
    // Both ways of reading a layout, from a file and from the store, end here. The error code
    // tells text that is not XML from XML that is not a valid layout.
    CXmlDoc doc;
    if (!doc.LoadString(xml)) {
        _qvSetErrCode(kErrDocXml);
        return FALSE;
    }
    IAttrSetPtr root(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
    if (!root || !layout.Read(root) || !layout.IsValid()) {
        _qvSetErrCode(kErrDocLayout);
        return FALSE;
    }
    return TRUE;
}

} // namespace

// Gives null for a null pointer and for a document that is not a page document, so callers must
// test the result.
IPageDocument* PageDocumentOf(CDocument* pDoc) { return dynamic_cast<IPageDocument*>(pDoc); }

IPageDocument* GetActivePageDocument(CWnd* pMainFrame)
{
    return dynamic_cast<IPageDocument*>(GetActiveDocumentOf(pMainFrame));
}

BOOL IPageDocument::ReadLayoutFile(LPCSTR lpszPath, CPageLayout& layout)
{
    if (!lpszPath || !*lpszPath)
        return FALSE;
    std::string bytes, error;
    // Cleared first so that an error left by an earlier call is not reported for this file. If the
    // read fails without setting errno, EIO is used.
    errno = 0;
    if (!win32::ReadWholeFile(win32::ResolvePath(lpszPath), bytes, &error)) {
        // A file that does not open leaves the system's own error.
        const int osError = errno ? errno : EIO;
        CString text;
        text.Format("%s: %s", lpszPath, error.c_str());
        qvSetErrText(osError, text);
        return FALSE;
    }
    CXmlDoc doc;
    if (!doc.LoadBytes(bytes)) {
        _qvSetErrCode(kErrDocXml, lpszPath);
        return FALSE;
    }
    // The bytes are parsed once here to get the XML text, and ReadLayoutText parses that text
    // again.
    return ReadLayoutText(doc.GetRoot()->xml(), layout);
}

BOOL IPageDocument::ReadLayoutFromStore(LPCSTR lpszName, CPageLayout& layout)
{
    std::string bytes;
    if (!lpszName || !qvRcLoadFile(lpszName, bytes)) {
        _qvSetErrCode(kErrDocException);
        return FALSE;
    }
    CXmlDoc doc;
    // The result is not checked here: without a root, an empty text goes on to ReadLayoutText.
    doc.LoadBytes(bytes);
    return ReadLayoutText(doc.GetRoot() ? doc.GetRoot()->xml() : CString(), layout);
}

BOOL IPageDocument::DrawLayoutFile(LPCSTR lpszPath, HDC hDC, int left, int top, int right, int bottom)
{
    CPageLayout layout;
    // Nothing is drawn if the layout cannot be read, and the error set by the read stays for the
    // caller.
    if (!ReadLayoutFile(lpszPath, layout))
        return FALSE;
    layout.DrawPreview(CDC::FromHandle(hDC), left, top, right, bottom);
    return TRUE;
}

BOOL IPageDocument::DrawLayoutFromStore(LPCSTR lpszName, HDC hDC, int left, int top, int right, int bottom)
{
    CPageLayout layout;
    if (!ReadLayoutFromStore(lpszName, layout))
        return FALSE;
    layout.DrawPreview(CDC::FromHandle(hDC), left, top, right, bottom);
    return TRUE;
}

BOOL IPageDocument::ReadLinkAddress(const msxml::IXMLDOMElementPtr& root, CString& strAddress)
{
    IAttrSetPtr set(CXmlAttrSet::Create(root, FALSE), false);
    CPageUrl url;
    // An address that loads but has kind URL_NONE counts as a failure, and strAddress then keeps
    // its old value.
    if (!set || !url.Load(set) || url.GetKind() == URL_NONE)
        return FALSE;
    strAddress = url.GetUrl();
    return TRUE;
}

CString IPageDocument::NextUntitledTitle()
{
    CString format = menutext::LoadText(61443);
    if (format.IsEmpty())
        format = "Untitled%d";
    CString title;
    // The text must hold one integer placeholder. The counter runs from 1 to 9999 and then starts
    // again at 1, so titles can repeat in a long session.
    title.Format(format.GetString(), g_untitledCounter);
    if (++g_untitledCounter > 9999)
        g_untitledCounter = 1;
    return title;
}

// Cuts the first item holding the key out of the list and returns what follows the key. A key
// therefore includes its "=": with "b=" and "a=1;b=2;c=3" the result is "2" and query becomes
// "a=1;c=3". If nothing matches, query is unchanged.
CString IPageDocument::TakeParameter(LPCSTR key, CString& query)
{
    if (!key || !*key)
        return CString();
    int start = 0;
    while (start <= query.GetLength()) {
        int end = query.Find(';', start);
        if (end < 0)
            end = query.GetLength();
        const CString item = query.Mid(start, end - start);
        const int at = item.Find(key);
        if (at >= 0) {
            const CString value = item.Mid(at + static_cast<int>(std::strlen(key)));
            // Remove ";" + item (or the item and its following ";" when first).
            if (start > 0)
                query.Delete(start - 1, end - start + 1);
            else
                query.Delete(0, end < query.GetLength() ? end + 1 : end);
            return value;
        }
        start = end + 1;
    }
    return CString();
}
