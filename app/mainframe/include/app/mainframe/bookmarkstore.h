#pragma once
// The user's bookmarks: BookMark.xml in the user's data folder.
//
//   <BOOKMARK>
//   <CATEGORY Name='...'>          categories in display order
//   <FOLDER Name='...'>            folders nest inside categories and folders
//   <ITEM Text='...' Url='...' />  an address to open
//   </FOLDER>
//   </CATEGORY>
//   </BOOKMARK>
//
// The file is made on first use from the system bookmarks of the user's
// rights group and five empty categories. The bar reads it through the DOM;
// the category commands edit it through the DOM, the organiser through the
// in-memory model written back whole. Every save replaces the file only when
// the new one is written whole. A file that does not read is set aside under
// a time-stamped name (the user is told once) and is never saved over.
// All of it runs on the user-interface thread.
#include "msxml/msxml.h"
#include "win32/cstring.h"
#include "win32/types.h"

#include <memory>
#include <string>
#include <vector>

class CWnd;
class CXmlDoc;

// Limits kept by the editing operations (the readers take any content).
constexpr int kMaxBookmarkCategories = 20;
constexpr int kMaxBookmarkEntries = 30;      // folders and items in one parent
constexpr int kMaxBookmarkFolderDepth = 3;   // levels below a category
constexpr int kMaxBookmarkNameBytes = 61;    // in the edition's code page

// ---- the in-memory model ----

struct BookmarkEntry {
    int kind = 0;   // 4 an item, 5 a folder, 6 a category
    explicit BookmarkEntry(int k) : kind(k) {}
    virtual ~BookmarkEntry() = default;
};

struct BookmarkItem : BookmarkEntry {
    BookmarkItem() : BookmarkEntry(4) {}
    CString Text;
    CString Url;
};

struct BookmarkFolder : BookmarkEntry {
    explicit BookmarkFolder(int k = 5) : BookmarkEntry(k) {}
    BookmarkFolder(const BookmarkFolder& other);
    BookmarkFolder& operator=(const BookmarkFolder& other);
    BookmarkFolder(BookmarkFolder&&) = default;
    BookmarkFolder& operator=(BookmarkFolder&&) = default;
    CString Name;
    std::vector<std::unique_ptr<BookmarkEntry>> Children;   // owned, in order
};

// The categories in file order (records of kind 6 held by value).
class BookmarkCategoryList {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    void SetSize(int n) { m_items.resize(n < 0 ? 0 : static_cast<size_t>(n), BookmarkFolder(6)); }
    BookmarkFolder& operator[](int i) { return m_items[static_cast<size_t>(i)]; }
    const BookmarkFolder& operator[](int i) const { return m_items[static_cast<size_t>(i)]; }
    void InsertAt(int i, BookmarkFolder category) { m_items.insert(m_items.begin() + i, std::move(category)); }
    void RemoveAt(int i) { m_items.erase(m_items.begin() + i); }
    void Add(BookmarkFolder category) { m_items.push_back(std::move(category)); }
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<BookmarkFolder> m_items;
};

// A category or folder of the add-bookmark dialog's tree: the element it was
// read from and its folders (items are not part of the tree).
struct BookmarkFolderTreeNode {
    CString Name;
    msxml::IXMLDOMElementPtr Element;
    std::vector<std::unique_ptr<BookmarkFolderTreeNode>> Children;
    void Clear();
};

// ---- locating and opening ----

CString GetBookmarkFilePath();
BOOL BookmarkFileExists(CString& path);
// FALSE when the file is missing or does not read; a file that does not read
// is set aside (see above). `root` is the BOOKMARK element, null when the
// document has none (every operation treats that like a failed open).
BOOL OpenBookmarkDocument(msxml::IXMLDOMDocumentPtr& document, msxml::IXMLDOMElementPtr& root);
// TRUE while a file that does not read could not be set aside: nothing is
// written over it.
BOOL IsBookmarkFileHeld();

// ---- system bookmarks and the default file ----

CString GetSystemBookmarkPath(const CXmlDoc& document);
BOOL XmlNodeExists(const CXmlDoc& document, LPCSTR path);
BOOL GetSystemBookmarkXml(CString& text);
// The system bookmarks, then the five default categories (strings 62990 to
// 62994). No message is shown.
BOOL CreateDefaultBookmarkFile();

// ---- readers into memory ----

void LoadBookmarkCategories(BookmarkCategoryList& categories);
void LoadBookmarkEntries(const msxml::IXMLDOMNodeListPtr& children, BookmarkFolder& folder);
BOOL LoadBookmarkFolderTree(BookmarkFolderTreeNode& root, int categoryIndex);

// ---- the whole-file writer ----

// Writes every category of the list (entries escaped on the way out). A
// failed write shows message 62928.
void SaveBookmarkCategories(const BookmarkCategoryList& categories, CWnd* pOwner);
// The text the writer writes after the encoding line (UTF-8).
std::string BookmarkFileBytes(const BookmarkCategoryList& categories);

// ---- DOM edits (each opens, changes and saves the file) ----

BOOL FindBookmarkCategory(LPCSTR name, int& index);
BOOL BookmarkItemTextExists(LPCSTR text, int categoryIndex);
// 62925 with twenty categories, 62927 when the name is taken (letter case
// aside); else the new element and its index.
msxml::IXMLDOMElementPtr AddBookmarkCategory(int& index, LPCSTR name, CWnd* pOwner);
// Gives the category at `index` the new name: FALSE when it equals the old
// one (letter case aside), when another category has it (62927) or when the
// index is outside the categories.
BOOL RenameBookmarkCategoryTo(int index, LPCSTR oldName, LPCSTR newName, CWnd* pOwner);
BOOL DeleteBookmarkCategory(int index);
BOOL AddBookmarkItem(const msxml::IXMLDOMDocumentPtr& document, const msxml::IXMLDOMElementPtr& parent, LPCSTR url,
                     LPCSTR text);

// ---- helpers shared with the bar ----

// A caption of at most 16 bytes (code page) stays; a longer one is cut at the
// first character boundary at or after byte 16 and "..." is added.
CString ShortenBookmarkCaption(const CString& text);
// At most 61 bytes stay; a longer text keeps its first 60 (whole characters).
CString LimitBookmarkText(const CString& text);
// Undoes the entities a stored address may still carry, "&amp;" first.
CString UnescapeBookmarkUrl(const CString& url);
