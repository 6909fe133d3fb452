// The bookmark file BookMark.xml: locating, opening, the default file, the
// readers into memory, the whole-file writer and the DOM edits.
#include "app/mainframe/bookmarkstore.h"

#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "win32/encoding.h"
#include "win32/files.h"
#include "win32/msgbox.h"
#include "zirevu/xmldoc.h"
#include "msxml/com.h"
#include "win32/afxwin.h"

#include <set>
#include <sys/stat.h>
#include <string>

namespace {

CQVLog g_log("Bookmarks");

constexpr UINT kMsgTooManyCategories = 62925;
constexpr UINT kMsgCategoryExists = 62927;
constexpr UINT kMsgNotWritten = 62928;
// CreateDefaultBookmarkFile adds 0 to 4 to this id, so the strings 62990 through 62994 must stay
// consecutive.
constexpr UINT kStrFirstDefaultCategory = 62990;
constexpr UINT kStrCaptionAmpersand = 62996;
constexpr UINT kMsgDamagedKept = 35096;
constexpr UINT kMsgDamagedHeld = 35097;
constexpr UINT kFlagsExclamation = 48;

// Native paths of files that did not read and could not be set aside.
std::set<std::string>& HeldFiles()
{
    // A path enters when RejectFile cannot set the file aside and leaves once the file reads again
    // or is set aside after all. While it is in the set, WriteFileBytes and SaveDocument both
    // refuse to write.
    static std::set<std::string> held;
    return held;
}

// The key for HeldFiles. The set compares exact strings, so lookups must use this same resolved
// form, as OpenBookmarkDocument does when it rejects a file.
std::string NativeFile() { return win32::ResolvePath(GetBookmarkFilePath().str()); }

// Must agree with EncodingLine: the body is converted to this code page while the declaration in
// front of it names the encoding a parser will use to read it back.
UINT FileCodePage() { return IsTraditionChinese() ? CP_BIG5 : CP_GB2312; }

const char* EncodingLine()
{
    return IsTraditionChinese() ? "<?xml version='1.0' encoding='big5' ?>\n" : "<?xml version='1.0' encoding='gb2312' ?>\n";
}

// A file that is there but does not read: kept under a time-stamped name so
// that the defaults made next do not replace it; the user is told once.
void RejectFile(const std::string& native, const CString& reason)
{
    const std::string kept = win32::KeepDamagedFile(native);
    if (kept.empty()) {
        HeldFiles().insert(native);
        g_log.Write(QVLOG_WARN, "%s: %s; the file could not be set aside and is not saved over", native.c_str(),
                    reason.GetString());
    } else {
        // The damaged file now lies under another name, so its old path may be written again.
        HeldFiles().erase(native);
        g_log.Write(QVLOG_WARN, "%s: %s; file kept as %s", native.c_str(), reason.GetString(), kept.c_str());
    }
    if (win32::FirstDamagedFileNotice(native)) {
        if (kept.empty())
            qvShowMessage(nullptr, kMsgDamagedHeld, MB_OK | MB_ICONWARNING, native.c_str());
        else
            qvShowMessage(nullptr, kMsgDamagedKept, MB_OK | MB_ICONWARNING, native.c_str(), kept.c_str());
    }
}

// Writes the whole file (encoding line included) by write-then-rename; never
// over a file that did not read.
bool WriteFileBytes(const std::string& utf8Body)
{
    const std::string native = NativeFile();
    if (HeldFiles().count(native))
        return false;
    std::string bytes;
    // Conversion comes before any disk access, so a body that fails to convert leaves the present
    // file as it was.
    if (!win32::FromUtf8(utf8Body, FileCodePage(), bytes))
        return false;
    const std::string path = GetBookmarkFilePath().str();
    const size_t slash = path.find_last_of('\\');
    if (slash != std::string::npos)
        win32::CreateFolders(path.substr(0, slash));
    std::string error;
    // The encoding line is added here, so callers pass a body that starts at the root element and
    // has no declaration of its own.
    if (!win32::AtomicSave(NativeFile(), std::string(EncodingLine()) + bytes, &error)) {
        g_log.Write(QVLOG_WARN, "%s: not written: %s", native.c_str(), error.c_str());
        return false;
    }
    return true;
}

// The save path of the DOM edits. It makes the same held-file check as WriteFileBytes, because an
// edit must not replace a file that did not read either. Failure is only returned; no message is
// shown here.
bool SaveDocument(const msxml::IXMLDOMDocumentPtr& document)
{
    const std::string native = NativeFile();
    if (HeldFiles().count(native))
        return false;
    return SUCCEEDED(document->save(native));
}

// Gives an empty string for a null node, a node that is not an element and a missing attribute
// alike, so callers cannot tell a missing attribute from an empty one.
CString Attr(const msxml::IXMLDOMNodePtr& node, LPCSTR name)
{
    const msxml::IXMLDOMElementPtr element = node;
    if (!element)
        return CString();
    CString value;
    if (element->getAttribute(name, &value) != S_OK)
        return CString();
    return value;
}

// Ignores case, so the reader's "folder" matches the FOLDER tag that WriteEntries produces. A null
// node matches no name.
bool NameIs(const msxml::IXMLDOMNodePtr& node, LPCSTR name) { return node && node->nodeName().CompareNoCase(name) == 0; }

// The element children of a node.
std::vector<msxml::IXMLDOMElementPtr> Elements(const msxml::IXMLDOMNodePtr& node)
{
    std::vector<msxml::IXMLDOMElementPtr> out;
    if (!node)
        return out;
    for (const msxml::IXMLDOMNodePtr& child : node->childNodes()) {
        // The assignment asks the node for its element interface and yields null for text and
        // comments. The line breaks between written tags therefore never count towards a category
        // index.
        msxml::IXMLDOMElementPtr element = child;
        if (element)
            out.push_back(element);
    }
    return out;
}

// The pairs run in the given order, each over the result of the one before. The order is thus part
// of the meaning: a pair that introduces an ampersand is affected by a later pair that replaces
// ampersands.
CString Replaced(CString text, std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    for (const auto& [from, to] : pairs)
        text.Replace(from, to);
    return text;
}

CString EscapeName(const CString& name)
{
    // With the ampersand first, A&B's becomes A&amp;B's and then A&amp;B&apos;s. If it came later,
    // the ampersand of &apos; would be escaped a second time.
    return Replaced(name, {{"&", "&amp;"}, {"'", "&apos;"}, {"<", "&lt;"}, {">", "&gt;"}, {"\"", "&quot;"}});
}

// The ampersand goes first, so a caption reads back as it was written.
CString EscapeItemText(const CString& text)
{
    // The replacement for an ampersand comes from the string resources, with the plain entity as
    // fallback. The pair list only points into this string, so it has to live until Replaced
    // returns.
    CString amp;
    if (!amp.LoadString(kStrCaptionAmpersand) || amp.IsEmpty())
        amp = "&amp;";
    return Replaced(text, {{"&", amp}, {"\"", "&quot;"}, {"'", "&apos;"}, {"<", "&lt;"}, {">", "&gt;"}});
}

// The quotation mark goes first: its entity's ampersand is escaped once more,
// and the opener of a bookmark undoes both levels.
CString EscapeItemUrl(const CString& url)
{
    // Example: x="1"&y first becomes x=&quot;1&quot;&y, then x=&amp;quot;1&amp;quot;&amp;y. The
    // XML parser turns that into x=&quot;1&quot;&y, and UnescapeBookmarkUrl restores the original.
    return Replaced(url, {{"\"", "&quot;"}, {"&", "&amp;"}, {"'", "&apos;"}, {"<", "&lt;"}, {">", "&gt;"}});
}

// Writes the entries in list order and recurses into folders, so nesting in the file follows
// nesting in memory. The concrete type decides the tag, not the kind field.
void WriteEntries(const BookmarkFolder& folder, std::string& out)
{
    for (const auto& entry : folder.Children) {
        if (const auto* item = dynamic_cast<const BookmarkItem*>(entry.get())) {
            CString line;
            // The attributes are delimited by apostrophes, so an unescaped apostrophe in a caption
            // or address would end the value early and make the file unreadable.
            line.Format("<ITEM Text='%s' Url='%s' />\n", EscapeItemText(item->Text).GetString(),
                        EscapeItemUrl(item->Url).GetString());
            out += line.str();
        } else if (const auto* sub = dynamic_cast<const BookmarkFolder*>(entry.get())) {
            CString line;
            line.Format("<FOLDER Name='%s'>\n", EscapeName(sub->Name).GetString());
            out += line.str();
            WriteEntries(*sub, out);
            out += "</FOLDER>\n";
        }
    }
}

void LoadSubFolders(BookmarkFolderTreeNode& node)
{
    for (const msxml::IXMLDOMElementPtr& child : Elements(node.Element)) {
        if (!NameIs(child, "folder"))
            continue;
        auto sub = std::make_unique<BookmarkFolderTreeNode>();
        sub->Name = Attr(child, "Name");
        // A folder without a name is left out together with everything below it, as
        // LoadBookmarkEntries does too.
        if (sub->Name.IsEmpty())
            continue;
        // The live DOM element is kept beside the name, so a new bookmark can be appended at
        // exactly this place.
        sub->Element = child;
        LoadSubFolders(*sub);
        node.Children.push_back(std::move(sub));
    }
}

// Depth-first search through the whole subtree, ignoring case. An ITEM without a Text attribute
// reads as empty and so matches an empty search text.
bool ItemTextBelow(const msxml::IXMLDOMNodePtr& node, LPCSTR text)
{
    for (const msxml::IXMLDOMElementPtr& child : Elements(node)) {
        if (NameIs(child, "ITEM") && Attr(child, "Text").CompareNoCase(text) == 0)
            return true;
        if (ItemTextBelow(child, text))
            return true;
    }
    return false;
}

bool OpenRoot(msxml::IXMLDOMDocumentPtr& document, msxml::IXMLDOMElementPtr& root)
{
    return OpenBookmarkDocument(document, root) && root;
}

// A safe rights-group name: it becomes a step of an XPath path.
bool IsPlainName(const CString& text)
{
    if (text.IsEmpty())
        return false;
    // Only ASCII letters, digits, underscore, hyphen and dot pass. Slashes, brackets, quotes and
    // colons would change the structure of the path the name is put into.
    for (char c : text.str())
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.'))
            return false;
    // An XML name cannot begin with a digit, hyphen or dot: menu2 passes, 2menu does not.
    const char first = text.str()[0];
    return !(first >= '0' && first <= '9') && first != '-' && first != '.';
}

// The width in code-page bytes of one UTF-8 character.
size_t EncodedWidth(std::string_view ch)
{
    std::string bytes;
    win32::FromUtf8(ch, CP_ACP, bytes);
    // A character that converts to nothing still counts as one byte, so the running total in
    // ShortenBookmarkCaption always grows.
    return bytes.empty() ? 1 : bytes.size();
}

} // namespace

// ---- the model ----

BookmarkFolder::BookmarkFolder(const BookmarkFolder& other) : BookmarkEntry(other.kind) { *this = other; }

BookmarkFolder& BookmarkFolder::operator=(const BookmarkFolder& other)
{
    // Without this test, assigning a folder to itself would clear the very children about to be
    // copied.
    if (this == &other)
        return *this;
    kind = other.kind;
    Name = other.Name;
    Children.clear();
    // The children are owned through unique pointers, so each is cloned by its concrete type.
    // Copying a subfolder comes back here through the copy constructor, which makes the whole tree
    // independent of the source.
    for (const auto& entry : other.Children) {
        if (const auto* item = dynamic_cast<const BookmarkItem*>(entry.get()))
            Children.push_back(std::make_unique<BookmarkItem>(*item));
        else if (const auto* folder = dynamic_cast<const BookmarkFolder*>(entry.get()))
            Children.push_back(std::make_unique<BookmarkFolder>(*folder));
    }
    return *this;
}

void BookmarkFolderTreeNode::Clear()
{
    Name.Empty();
    Element = nullptr;
    Children.clear();
}

// ---- locating and opening ----

CString GetBookmarkFilePath() { return GetQvcPathMgr().GetUserDataDir() + "\\BookMark.xml"; }

// Hands back the unresolved path on success and an empty one otherwise. Only a regular file
// counts; a folder with that name is treated as absent.
BOOL BookmarkFileExists(CString& path)
{
    path = GetBookmarkFilePath();
    struct stat st {};
    if (::stat(win32::ResolvePath(path.str()).c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return TRUE;
    path.Empty();
    return FALSE;
}

BOOL OpenBookmarkDocument(msxml::IXMLDOMDocumentPtr& document, msxml::IXMLDOMElementPtr& root)
{
    // Both results are cleared first and set only after every check has passed, so a caller never
    // receives a document without its root. Each call parses the file afresh from disk.
    document = nullptr;
    root = nullptr;
    CString path;
    // A missing file is an ordinary state: nothing is logged, rejected or held.
    if (!BookmarkFileExists(path))
        return FALSE;
    const std::string native = win32::ResolvePath(path.str());
    CString error;
    msxml::IXMLDOMDocumentPtr doc;
    if (!CXMLHelper::ParseXMLFile(path, doc, &error)) {
        RejectFile(native, error.IsEmpty() ? CString("not XML") : error);
        return FALSE;
    }
    msxml::IXMLDOMNodeListPtr roots;
    if (doc->selectNodes("/BOOKMARK", &roots) != S_OK || !roots || roots->length() == 0) {
        // A document of another kind is no bookmark file either.
        RejectFile(native, "no BOOKMARK element");
        return FALSE;
    }
    // The file reads again, for example after being repaired by hand, so saving over it is allowed
    // once more.
    HeldFiles().erase(native);
    document = doc;
    root = roots->item(0);
    return TRUE;
}

// Reports what the last attempts to open the file found; it does not look at the disk itself.
BOOL IsBookmarkFileHeld() { return HeldFiles().count(NativeFile()) ? TRUE : FALSE; }

// ---- system bookmarks and the default file ----

BOOL XmlNodeExists(const CXmlDoc& document, LPCSTR path)
{
    const msxml::IXMLDOMNodePtr node = document.SelectSingleNode(path);
    if (!node)
        return FALSE;
    msxml::IXMLDOMNodeListPtr children;
    // The child list only has to exist. Its length is not tested, so an element is not refused
    // here for having an empty list.
    return node->get_childNodes(&children) == S_OK && children ? TRUE : FALSE;
}

CString GetSystemBookmarkPath(const CXmlDoc& document)
{
    char value[1024] = {};
    if (QVSGetUserExtraValue("", "FullMenuKey", value, sizeof value) && value[0]) {
        CString key = value;
        key.Trim();
        // The name is checked before it enters the path. A key of Sales gives //Sales/BOOKMARK; a
        // refused name, or a group without its own BOOKMARK node, falls through to the general
        // path below.
        if (IsPlainName(key)) {
            CString path = "//UserAuth/BOOKMARK";
            path.Replace("UserAuth", key);
            if (XmlNodeExists(document, path))
                return path;
        }
    }
    return "/Configuration/BOOKMARK";
}

BOOL GetSystemBookmarkXml(CString& text)
{
    text.Empty();
    CXmlDoc doc;
    if (!GetQvcPathMgr().LoadSystemXml(doc))
        return FALSE;
    const msxml::IXMLDOMNodePtr node = doc.SelectSingleNode(GetSystemBookmarkPath(doc));
    if (!node)
        return FALSE;
    // This is the serialised element including its own BOOKMARK tags, which
    // CreateDefaultBookmarkFile relies on when it looks for the closing tag.
    text = node->xml();
    return TRUE;
}

BOOL CreateDefaultBookmarkFile()
{
    CString path;
    // A held file is still on disk, so it stops the defaults as well. FALSE therefore means either
    // that a file exists or that writing failed.
    if (BookmarkFileExists(path))
        return FALSE;   // never over a file that is there
    CString defaults;
    for (UINT i = 0; i < 5; ++i) {
        CString name;
        name.LoadString(kStrFirstDefaultCategory + i);
        defaults.AppendFormat("<CATEGORY Name='%s'></CATEGORY>\n", EscapeName(name).GetString());
    }
    CString text;
    CString system;
    // The position of the closing tag, or -1 when there is no system text or the element is
    // self-closed. In <BOOKMARK><CATEGORY/></BOOKMARK> it is 21, so the defaults land after the
    // system's own category.
    const int close = GetSystemBookmarkXml(system) && !system.IsEmpty() ? system.Find("</BOOKMARK>") : -1;
    if (close >= 0) {
        text = system;
        text.Insert(close, defaults);
    } else {
        // No system bookmarks, or an empty element with nowhere to insert:
        // the system's categories (if any) and the defaults in a new root.
        CString inner;
        msxml::IXMLDOMDocumentPtr doc;
        if (!system.IsEmpty() && CXMLHelper::ParseXML(system, doc))
            for (const msxml::IXMLDOMElementPtr& e : Elements(doc->documentElement()))
                inner += e->xml();
        text.Format("<BOOKMARK>%s%s</BOOKMARK>", inner.GetString(), defaults.GetString());
    }
    return WriteFileBytes(text.str() + "\n") ? TRUE : FALSE;
}

// ---- readers ----

void LoadBookmarkEntries(const msxml::IXMLDOMNodeListPtr& children, BookmarkFolder& folder)
{
    if (!children)
        return;
    // Entries are appended to what the folder already holds; nothing is cleared first.
    for (const msxml::IXMLDOMNodePtr& node : children) {
        const msxml::IXMLDOMElementPtr element = node;
        if (!element)
            continue;
        if (NameIs(element, "folder")) {
            auto sub = std::make_unique<BookmarkFolder>(5);
            sub->Name = Attr(element, "Name");
            if (sub->Name.IsEmpty())
                continue;
            LoadBookmarkEntries(element->childNodes(), *sub);
            folder.Children.push_back(std::move(sub));
        } else {
            // Whatever is not a folder is read as a bookmark, whatever its tag, and kept only if
            // both Text and Url have content.
            auto item = std::make_unique<BookmarkItem>();
            item->Text = Attr(element, "Text");
            item->Url = Attr(element, "Url");
            if (item->Text.IsEmpty() || item->Url.IsEmpty())
                continue;
            folder.Children.push_back(std::move(item));
        }
    }
}

void LoadBookmarkCategories(BookmarkCategoryList& categories)
{
    // Emptied before opening, so a file that is missing or does not read leaves an empty list, not
    // the previous one.
    categories.RemoveAll();
    msxml::IXMLDOMDocumentPtr doc;
    msxml::IXMLDOMElementPtr root;
    if (!OpenRoot(doc, root))
        return;
    // Every element child becomes a category, even one without a name. This keeps list positions
    // equal to the indexes that the DOM functions count with Elements(root).
    for (const msxml::IXMLDOMElementPtr& element : Elements(root)) {
        BookmarkFolder category(6);
        category.Name = Attr(element, "Name");
        LoadBookmarkEntries(element->childNodes(), category);
        categories.Add(std::move(category));
    }
}

BOOL LoadBookmarkFolderTree(BookmarkFolderTreeNode& root, int categoryIndex)
{
    // Cleared first, so every FALSE return leaves an empty node without a stale element from an
    // earlier load.
    root.Clear();
    msxml::IXMLDOMDocumentPtr doc;
    msxml::IXMLDOMElementPtr bookmarks;
    if (!OpenRoot(doc, bookmarks) || categoryIndex < 0)
        return FALSE;
    const auto categories = Elements(bookmarks);
    if (categoryIndex >= static_cast<int>(categories.size()))
        return FALSE;
    root.Element = categories[static_cast<size_t>(categoryIndex)];
    root.Name = Attr(root.Element, "Name");
    LoadSubFolders(root);
    return TRUE;
}

// ---- the whole-file writer ----

std::string BookmarkFileBytes(const BookmarkCategoryList& categories)
{
    // Builds only the body, without the encoding line; WriteFileBytes adds that and converts the
    // text.
    std::string out = "<BOOKMARK>\n";
    for (int i = 0; i < categories.GetSize(); ++i) {
        CString line;
        line.Format("<CATEGORY Name='%s'>\n", EscapeName(categories[i].Name).GetString());
        out += line.str();
        WriteEntries(categories[i], out);
        out += "</CATEGORY>\n";
    }
    out += "</BOOKMARK>\n";
    return out;
}

void SaveBookmarkCategories(const BookmarkCategoryList& categories, CWnd* pOwner)
{
    // The message covers every cause alike: a held file, text that does not convert or a failed
    // write. The function returns nothing, so callers learn of a failure only through this
    // message.
    if (!WriteFileBytes(BookmarkFileBytes(categories)))
        qvShowMessage(pOwner ? pOwner->GetSafeHwnd() : nullptr, kMsgNotWritten, 0);
}

// ---- DOM edits ----

BOOL FindBookmarkCategory(LPCSTR name, int& index)
{
    // When the file does not open, index keeps its old value; when no name matches, it becomes -1.
    // The comparison ignores case, a null name counts as empty and the first match wins.
    msxml::IXMLDOMDocumentPtr doc;
    msxml::IXMLDOMElementPtr root;
    if (!OpenRoot(doc, root))
        return FALSE;
    const auto categories = Elements(root);
    for (size_t i = 0; i < categories.size(); ++i) {
        if (Attr(categories[i], "Name").CompareNoCase(name ? name : "") == 0) {
            index = static_cast<int>(i);
            return TRUE;
        }
    }
    index = -1;
    return FALSE;
}

BOOL BookmarkItemTextExists(LPCSTR text, int categoryIndex)
{
    msxml::IXMLDOMDocumentPtr doc;
    msxml::IXMLDOMElementPtr root;
    if (!OpenRoot(doc, root) || categoryIndex < 0)
        return FALSE;
    const auto categories = Elements(root);
    if (categoryIndex >= static_cast<int>(categories.size()))
        return FALSE;
    // Searches one category only, folders included; the same caption in another category is not
    // reported.
    return ItemTextBelow(categories[static_cast<size_t>(categoryIndex)], text ? text : "") ? TRUE : FALSE;
}

msxml::IXMLDOMElementPtr AddBookmarkCategory(int& index, LPCSTR name, CWnd* pOwner)
{
    msxml::IXMLDOMDocumentPtr doc;
    msxml::IXMLDOMElementPtr root;
    if (!OpenRoot(doc, root))
        return nullptr;
    // The count before appending is also the zero-based index of the new category: with three
    // present at 0 to 2, the new one gets 3.
    const int count = static_cast<int>(Elements(root).size());
    if (count >= kMaxBookmarkCategories) {
        ShowMessageId(pOwner, kMsgTooManyCategories, kFlagsExclamation);
        return nullptr;
    }
    int found = -1;
    // This parses the file a second time into a separate document. It sees the same categories
    // because nothing has been changed or saved yet.
    if (FindBookmarkCategory(name, found)) {
        ShowMessageId(pOwner, kMsgCategoryExists, kFlagsExclamation);
        return nullptr;
    }
    try {
        msxml::IXMLDOMElementPtr element = doc->createElement("CATEGORY");
        element->setAttribute("Name", msxml::Variant(name ? name : ""));
        root->appendChild(element);
        if (!SaveDocument(doc))
            return nullptr;
        // Set only after the save succeeded, so on failure the caller's index stays untouched.
        index = count;
        return element;
    } catch (const _com_error&) {
        return nullptr;
    }
}

BOOL RenameBookmarkCategoryTo(int index, LPCSTR oldName, LPCSTR newName, CWnd* pOwner)
{
    msxml::IXMLDOMDocumentPtr doc;
    msxml::IXMLDOMElementPtr root;
    if (!OpenRoot(doc, root) || index < 0)
        return FALSE;
    const auto categories = Elements(root);
    if (index >= static_cast<int>(categories.size()))
        return FALSE;
    const CString name = newName ? newName : "";
    // A change of case alone, such as News to NEWS, counts as no change and returns FALSE without
    // a message. The old name serves only this test; the category itself is chosen by index.
    if (name.CompareNoCase(oldName ? oldName : "") == 0)
        return FALSE;
    int found = -1;
    if (FindBookmarkCategory(name, found)) {
        ShowMessageId(pOwner, kMsgCategoryExists, kFlagsExclamation);
        return FALSE;
    }
    try {
        categories[static_cast<size_t>(index)]->setAttribute("Name", msxml::Variant(name));
        return SaveDocument(doc) ? TRUE : FALSE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

BOOL DeleteBookmarkCategory(int index)
{
    msxml::IXMLDOMDocumentPtr doc;
    msxml::IXMLDOMElementPtr root;
    if (!OpenRoot(doc, root) || index < 0)
        return FALSE;
    const auto categories = Elements(root);
    if (index >= static_cast<int>(categories.size()))
        return FALSE;
    try {
        // Takes the category's folders and bookmarks with it. Later categories move down by one,
        // so after deleting index 1 the former 2 becomes 1 and indexes held by callers must be
        // refreshed.
        root->removeChild(categories[static_cast<size_t>(index)]);
        return SaveDocument(doc) ? TRUE : FALSE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

// The parent must belong to the given document, since that document is what gets saved. Text and
// address should both have content, because LoadBookmarkEntries skips an item lacking either.
BOOL AddBookmarkItem(const msxml::IXMLDOMDocumentPtr& document, const msxml::IXMLDOMElementPtr& parent, LPCSTR url,
                     LPCSTR text)
{
    if (!document || !parent)
        return FALSE;
    try {
        msxml::IXMLDOMElementPtr item = document->createElement("ITEM");
        item->setAttribute("Text", msxml::Variant(text ? text : ""));
        // The address is passed raw, as the DOM does its own escaping on saving; the extra level
        // of EscapeItemUrl belongs to the text writer alone.
        item->setAttribute("Url", msxml::Variant(url ? url : ""));
        parent->appendChild(item);
        return SaveDocument(document) ? TRUE : FALSE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

// ---- helpers ----

CString ShortenBookmarkCaption(const CString& text)
{
    const std::string& s = text.str();
    size_t bytes = 0;
    size_t i = 0;
    // Counts code-page bytes but advances by whole UTF-8 characters, so none is split. The total
    // may reach 17, when a two-byte character follows 15 single-byte ones.
    while (i < s.size() && bytes < 16) {
        const size_t len = win32::Utf8SeqLen(s, i);
        bytes += EncodedWidth(std::string_view(s).substr(i, len));
        i += len;
    }
    // Text used up within the limit returns unchanged: 16 ASCII letters stay as they are, while 20
    // become the first 16 plus three dots.
    if (i >= s.size())
        return text;
    return CString(s.substr(0, i).c_str()) + "...";
}

CString LimitBookmarkText(const CString& text)
{
    std::string bytes;
    // The length is measured in bytes of the system code page, not of UTF-8. Text within
    // kMaxBookmarkNameBytes is returned unchanged; longer text is cut to 60 such bytes.
    win32::FromUtf8(text.str(), CP_ACP, bytes);
    if (bytes.size() <= static_cast<size_t>(kMaxBookmarkNameBytes))
        return text;
    return CString(win32::LimitBytes(text.str(), CP_ACP, 60).c_str());
}

CString UnescapeBookmarkUrl(const CString& url)
{
    // The ampersand goes first so that a doubly escaped entity collapses in one call: &amp;quot;
    // becomes &quot; and then a quotation mark.
    return Replaced(url, {{"&amp;", "&"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}});
}
