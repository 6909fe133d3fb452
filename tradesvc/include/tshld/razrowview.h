#pragma once
// The answer read without a DOM: RAZAnswerText parses the decoded answer once,
// in place, and RAZRowView is a small view of one of its elements (a row, a
// Data block, the Result element) that reads attributes by name straight from
// the parsed text. Views are plain values (two pointers), valid while their
// RAZAnswerText lives; nothing is allocated per attribute or per view.
#include "msxml/msxml.h"
#include "win32/cstring.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

class RAZAnswerText;

class RAZRowView {
public:
    RAZRowView() = default;
    RAZRowView(pugi::xml_node_struct* node, const RAZAnswerText* answer) : node_(node), answer_(answer) {}

    bool IsNull() const { return node_ == nullptr; }
    explicit operator bool() const { return node_ != nullptr; }
    // Element name ("" for a null view).
    const char* Name() const;

    // The value of the first attribute of that name, or null when the element
    // has none (or the view is null).
    const char* Find(const char* name) const;
    // The value, or the empty text when the attribute is absent.
    CString Attr(const char* name) const;
    // Reads the value into `out` (emptied when absent); true when present.
    bool Get(const char* name, CString& out) const;

    // Attributes in document order, as name/value pairs.
    class AttrIterator {
    public:
        explicit AttrIterator(void* attr) : attr_(attr) {}
        const char* Name() const;
        const char* Value() const;
        AttrIterator& operator++();
        bool operator!=(const AttrIterator& o) const { return attr_ != o.attr_; }
        const AttrIterator& operator*() const { return *this; }

    private:
        void* attr_;
    };
    AttrIterator begin() const;
    AttrIterator end() const { return AttrIterator(nullptr); }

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

    pugi::xml_node_struct* Node() const { return node_; }
    const RAZAnswerText* Answer() const { return answer_; }
    bool operator==(const RAZRowView& o) const { return node_ == o.node_; }

private:
    pugi::xml_node_struct* node_ = nullptr;
    const RAZAnswerText* answer_ = nullptr;
};

// One parsed answer. Load copies the text and parses the copy in place, with
// the rules of the DOM's loadXML: valid UTF-8, exactly one document element,
// no text at the top level, entities and character references resolved,
// attribute whitespace normalised, whitespace-only text dropped.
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
    // The whole answer as a DOM document, loaded from the text on first use.
    MSXML2::IXMLDOMDocumentPtr Dom() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// "/Result/Data": the first Data child of the answer's document element when
// that is a Result element; `any` is any view of the answer.
RAZRowView RAZResultData(const RAZRowView& any);
