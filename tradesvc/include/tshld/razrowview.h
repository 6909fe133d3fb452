#pragma once
// The answer read without a DOM: RAZAnswerText parses the decoded answer once,
// in place, with the library's own pull parser, keeping for each element only
// its name, its attributes (name and value views into the parsed text) and
// its place among the others. RAZRowView is a small view of one of those
// elements (a row, a Data block, the Result element) that reads attributes by
// name straight from the parsed text. Views are plain values (two pointers),
// valid while their RAZAnswerText lives; nothing is allocated per attribute or
// per view.
#include "msxml/msxml.h"
#include "tshld/razanswerattr.h"
#include "win32/cstring.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class RAZAnswerText;

// Where Find met a name on an element, for looking it up again on the rows
// after it: rows of one shape in one parse carry their names in the same
// places. Starts empty; any hint gives Find's answer.
struct RAZFindHint {
    std::uint64_t parse = 0;    // the parse (RAZAnswerText::Parse) it was met in
    std::uint32_t shape = 0;
    std::int32_t index = -1;    // the attribute's place, -1 for none
};

// One element of a parsed answer (indices of elements, -1 for none).
struct RAZAnswerElement {
    const char* name;
    const RAZAnswerAttr* attrs;  // its attributes, `attrCount` of them
    const char* text;            // the parsed text their offsets count from
    std::uint32_t attrCount;
    std::uint32_t firstAttr;     // index of the first in the answer's list
    std::int32_t parent;
    std::int32_t firstChild;
    std::int32_t nextSibling;
    // Elements whose attributes carry the same names in the same order share
    // this number (1 and up); the parse finds them by comparing an element
    // with the one before it at the same depth, so rows of one block nearly
    // always share it and a reader can match their attributes once.
    std::uint32_t shape;
};

class RAZRowView {
public:
    RAZRowView() = default;
    RAZRowView(const RAZAnswerElement* node, const RAZAnswerText* answer) : node_(node), answer_(answer) {}

    bool IsNull() const { return node_ == nullptr; }
    explicit operator bool() const { return node_ != nullptr; }
    // Element name ("" for a null view).
    const char* Name() const { return node_ ? node_->name : ""; }

    // The value of the first attribute of that name, or null when the element
    // has none (or the view is null).
    const char* Find(const char* name) const;
    // The same, first looking where the hint says an element of this shape
    // in this parse keeps the name; the hint is updated.
    const char* Find(const char* name, RAZFindHint& hint) const;
    // The value, or the empty text when the attribute is absent.
    CString Attr(const char* name) const;
    // Reads the value into `out` (emptied when absent); true when present.
    bool Get(const char* name, CString& out) const;

    // Attributes in document order, as name/value pairs.
    class AttrIterator {
    public:
        AttrIterator(const RAZAnswerAttr* attr, const char* text) : attr_(attr), text_(text) {}
        const char* Name() const { return text_ + attr_->nameAt; }
        const char* Value() const { return text_ + attr_->valueAt; }
        AttrIterator& operator++() {
            ++attr_;
            return *this;
        }
        bool operator!=(const AttrIterator& o) const { return attr_ != o.attr_; }
        const AttrIterator& operator*() const { return *this; }

    private:
        const RAZAnswerAttr* attr_;
        const char* text_;
    };
    AttrIterator begin() const { return AttrIterator(AttrBegin(), Text()); }
    AttrIterator end() const { return AttrIterator(AttrEnd(), Text()); }
    // The attributes as a range of records (empty for a null view), and the
    // parsed text their offsets count from (null for a null view).
    const RAZAnswerAttr* AttrBegin() const { return node_ ? node_->attrs : nullptr; }
    const RAZAnswerAttr* AttrEnd() const { return node_ ? node_->attrs + node_->attrCount : nullptr; }
    const char* Text() const { return node_ ? node_->text : nullptr; }

    // The first child element of that name (any element for null), and the
    // next sibling element of that name; null views when there is none.
    RAZRowView Child(const char* name = nullptr) const;
    RAZRowView Next(const char* name = nullptr) const;
    // The child elements of that name, in document order.
    std::vector<RAZRowView> Children(const char* name) const;

    // The same element in the answer's DOM, built from the answer's text on
    // first use; for readers that need the DOM's text or serialisation. Null
    // when the view is null or the DOM cannot be built.
    MSXML2::IXMLDOMElementPtr Dom() const;

    const RAZAnswerElement* Node() const { return node_; }
    const RAZAnswerText* Answer() const { return answer_; }
    bool operator==(const RAZRowView& o) const { return node_ == o.node_; }

private:
    const RAZAnswerElement* node_ = nullptr;
    const RAZAnswerText* answer_ = nullptr;
};

// One parsed answer. Load copies the text and parses the copy in place: the
// text must be valid UTF-8 and a well-formed document of exactly one element
// (no document type, no unknown entity, no text at the top level), under
// 4 GiB; entities and character references are resolved and attribute white
// space normalised as the DOM does. Text content is checked, not kept (the DOM gives it).
class RAZAnswerText {
public:
    RAZAnswerText();
    ~RAZAnswerText();
    RAZAnswerText(const RAZAnswerText&) = delete;
    RAZAnswerText& operator=(const RAZAnswerText&) = delete;

    // 1 when the text is a well-formed document; 0 otherwise (the previous
    // document is dropped either way). Dom() reads `text` again: it must
    // outlive the calls of Dom() (the answer's own text does).
    int Load(const char* text);
    int Load(const char* text, size_t length);
    // The document element (a null view before a successful Load).
    RAZRowView Root() const;
    // The element of that index (see RAZAnswerElement), or null.
    const RAZAnswerElement* Element(std::int32_t index) const;
    // The whole answer as a DOM document, loaded from the text on first use.
    MSXML2::IXMLDOMDocumentPtr Dom() const;
    // A number of this parse that no other parse in the process has (0
    // before a successful Load).
    std::uint64_t Parse() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// "/Result/Data": the first Data child of the answer's document element when
// that is a Result element; `any` is any view of the answer.
RAZRowView RAZResultData(const RAZRowView& any);
