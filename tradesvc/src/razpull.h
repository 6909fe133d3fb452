#pragma once
// A small pull parser for the answers' XML, working in place on a writable,
// NUL-terminated copy of the text.
//
// It reads elements with attributes, text, comments, CDATA sections,
// processing instructions and the XML declaration, and refuses everything
// else a well-formed document may not hold or the answers never carry: a
// document type declaration, an unknown entity or a bare '&', '<' in an
// attribute value, a missing or mismatched end tag, attributes not parted by
// white space, more or less than one document element, text at the top level,
// a NUL byte. The five predefined entities and character references
// (&#N; and &#xN;) are resolved, and white space in attribute values is
// normalised as a DOM does (tab, line feed, carriage return, and CR LF as one,
// become a space). Names and values are cut off in the buffer with a NUL, so
// each is also a C string; the text must be valid UTF-8 beforehand (the parser
// checks the markup, not the encoding). Attributes give their names and values
// as offsets into the text, so a text of 4 GiB or more is refused.
//
// Next() gives one event at a time: the start of an element (its name and
// attributes stay valid until the buffer goes), its end (an empty element
// gives both), then Done; Error once anything is wrong, and Error from then on.
#include "tshld/razanswerattr.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace razpull {

using Attribute = RAZAnswerAttr;

enum class Event { Start, End, Done, Error };

class PullParser {
public:
    // `text` holds `length` bytes followed by a NUL; the parser writes into it.
    // A text already known to hold no NUL byte among them (kNoNul) is not
    // searched for one.
    enum Checked { kUnchecked, kNoNul };
    PullParser(char* text, size_t length, Checked checked = kUnchecked);

    Event Next();

    // Of the last Start: the element's name and its attributes, in document
    // order: Attributes()[FirstAttribute()] on, their offsets counted from
    // Text(). The list is emptied at each
    // Start unless KeepAttributes(true) asked to keep every element's
    // attributes, one after the other (then TakeAttributes() hands them over).
    // Either call may come at any point: the names remembered for guessing
    // the next element's are then forgotten.
    std::string_view Name() const { return name_; }
    const std::vector<Attribute>& Attributes() const { return attrs_; }
    size_t FirstAttribute() const { return firstAttr_; }
    void KeepAttributes(bool keep) {
        keep_ = keep;
        lastAtDepth_.clear();
    }
    // Room for that many attributes, so that keeping them never moves them.
    void ReserveAttributes(size_t count) { attrs_.reserve(count); }
    std::vector<Attribute> TakeAttributes() {
        lastAtDepth_.clear();
        std::vector<Attribute> taken = std::move(attrs_);
        attrs_.clear();
        return taken;
    }
    // The text the attributes' offsets count from (the one given).
    const char* Text() const { return begin_; }
    // Of the last Start, with KeepAttributes(true): true when the element
    // carries the same attribute names in the same order as the last element
    // begun before it at its depth (false when there is none, or when it
    // could not tell; the names must then be compared).
    bool SameNamesAsLast() const { return sameNames_; }
    // Depth of the last Start or End (the document element is 1).
    size_t Depth() const { return depth_; }
    // Offset of the byte where the error was found.
    size_t ErrorOffset() const { return static_cast<size_t>(errorAt_ - begin_); }

private:
    Event Fail(const char* at);
    bool SkipMisc(bool topLevel);
    bool ReadStart();
    bool ReadEnd();
    bool ReadText();
    char* ReadValue(char* p, char quote, std::uint32_t& length);

    char* begin_;
    char* end_;
    char* p_;
    const char* errorAt_ = nullptr;
    bool started_ = false;   // the document element has begun
    bool pendingEnd_ = false;  // the last Start was an empty element
    bool failed_ = false;
    bool keep_ = false;
    bool sameNames_ = false;
    size_t depth_ = 0;
    size_t firstAttr_ = 0;
    std::string_view name_;
    std::vector<Attribute> attrs_;
    std::vector<std::string_view> open_;  // names of the open elements
    // A run of kept attributes: attrs_[first] on, `count` of them.
    struct Run {
        size_t first = 0;
        size_t count = 0;
        bool seen = false;  // an element was kept at this depth
    };
    std::vector<Run> lastAtDepth_;  // per depth - 1: the last element's attributes (kept ones only)
};

} // namespace razpull
