#include "razpull.h"

#include "razsame.h"

#include <array>
#include <cstring>

namespace razpull {

namespace {

enum : std::uint8_t {
    kSpace = 1,
    kNameStart = 2,
    kName = 4,
    kStopDouble = 8,   // ends a plain run of a "..." value
    kStopSingle = 16,  // ends a plain run of a '...' value
};

constexpr std::array<std::uint8_t, 256> MakeClasses() {
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        std::uint8_t v = 0;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            v |= kSpace;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80)
            v |= kNameStart | kName;
        if ((c >= '0' && c <= '9') || c == '.' || c == '-')
            v |= kName;
        if (c == '&' || c == '<' || c == '\t' || c == '\n' || c == '\r' || c == 0) {
            v |= kStopDouble | kStopSingle;
        }
        if (c == '"')
            v |= kStopDouble;
        if (c == '\'')
            v |= kStopSingle;
        t[static_cast<size_t>(c)] = v;
    }
    return t;
}

constexpr std::array<std::uint8_t, 256> kClasses = MakeClasses();

inline bool Is(char c, std::uint8_t cls) { return (kClasses[static_cast<unsigned char>(c)] & cls) != 0; }

// The first byte from `p` on that is not of the class (four at a time).
inline char* SkipClass(char* p, std::uint8_t cls) {
    while (Is(p[0], cls) && Is(p[1], cls) && Is(p[2], cls) && Is(p[3], cls))
        p += 4;
    while (Is(*p, cls))
        ++p;
    return p;
}

// The first byte from `p` on that ends a plain run of a value (`stop`, the
// class of its quote), four at a time; the class is fixed per quote so that
// each byte takes one test.
template <std::uint8_t stop>
inline char* SkipPlain(char* p) {
    while (!Is(p[0], stop) && !Is(p[1], stop) && !Is(p[2], stop) && !Is(p[3], stop))
        p += 4;
    while (!Is(*p, stop))
        ++p;
    return p;
}

inline bool StartsWith(const char* p, const char* prefix) {
    return std::strncmp(p, prefix, std::strlen(prefix)) == 0;
}

// A character XML allows.
inline bool XmlChar(std::uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Reads the reference at `r` ('&'); writes what it stands for at `w` when `w`
// is given (never more bytes than the reference takes). Returns the byte after
// the ';', or null when the reference is malformed or unknown.
char* Reference(char* r, char** w) {
    char* p = r + 1;
    if (*p == '#') {
        ++p;
        std::uint32_t value = 0;
        int digits = 0;
        if (*p == 'x') {
            ++p;
            for (;; ++p, ++digits) {
                char c = *p;
                std::uint32_t d;
                if (c >= '0' && c <= '9')
                    d = static_cast<std::uint32_t>(c - '0');
                else if (c >= 'a' && c <= 'f')
                    d = static_cast<std::uint32_t>(c - 'a' + 10);
                else if (c >= 'A' && c <= 'F')
                    d = static_cast<std::uint32_t>(c - 'A' + 10);
                else
                    break;
                if (value <= 0x10FFFF)
                    value = value * 16 + d;
            }
        } else {
            for (; *p >= '0' && *p <= '9'; ++p, ++digits)
                if (value <= 0x10FFFF)
                    value = value * 10 + static_cast<std::uint32_t>(*p - '0');
        }
        if (digits == 0 || *p != ';' || !XmlChar(value))
            return nullptr;
        if (w) {
            char*& o = *w;
            if (value < 0x80) {
                *o++ = static_cast<char>(value);
            } else if (value < 0x800) {
                *o++ = static_cast<char>(0xC0 | (value >> 6));
                *o++ = static_cast<char>(0x80 | (value & 0x3F));
            } else if (value < 0x10000) {
                *o++ = static_cast<char>(0xE0 | (value >> 12));
                *o++ = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
                *o++ = static_cast<char>(0x80 | (value & 0x3F));
            } else {
                *o++ = static_cast<char>(0xF0 | (value >> 18));
                *o++ = static_cast<char>(0x80 | ((value >> 12) & 0x3F));
                *o++ = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
                *o++ = static_cast<char>(0x80 | (value & 0x3F));
            }
        }
        return p + 1;
    }
    static const struct {
        const char* name;
        char c;
    } kEntities[] = {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"apos;", '\''}, {"quot;", '"'}};
    for (const auto& e : kEntities) {
        if (StartsWith(p, e.name)) {
            if (w)
                *(*w)++ = e.c;
            return p + std::strlen(e.name);
        }
    }
    return nullptr;
}

} // namespace

PullParser::PullParser(char* text, size_t length, Checked checked) : begin_(text), end_(text + length), p_(text) {
    if (length > UINT32_MAX) {
        Fail(text);  // past what the attributes' offsets reach
        return;
    }
    if (checked != kNoNul && std::memchr(text, 0, length) != nullptr) {
        Fail(static_cast<const char*>(std::memchr(text, 0, length)));
        return;
    }
    if (length >= 3 && StartsWith(text, "\xEF\xBB\xBF"))
        p_ += 3;
    // The XML declaration, only as the very first thing.
    if (StartsWith(p_, "<?xml") && Is(p_[5], kSpace)) {
        const char* close = std::strstr(p_ + 5, "?>");
        if (!close) {
            Fail(p_);
            return;
        }
        p_ = const_cast<char*>(close) + 2;
    }
}

Event PullParser::Fail(const char* at) {
    if (!failed_) {
        failed_ = true;
        errorAt_ = at;
    }
    return Event::Error;
}

// Skips white space, comments and processing instructions (and, in content,
// CDATA sections); stops at anything else. False on a malformed one.
bool PullParser::SkipMisc(bool topLevel) {
    for (;;) {
        while (Is(*p_, kSpace))
            ++p_;
        if (p_[0] != '<')
            return true;
        if (StartsWith(p_, "<!--")) {
            const char* close = std::strstr(p_ + 4, "-->");
            if (!close)
                return Fail(p_), false;
            p_ = const_cast<char*>(close) + 3;
        } else if (p_[1] == '?') {
            char* t = p_ + 2;
            if (!Is(*t, kNameStart))
                return Fail(p_), false;
            char* n = t;
            while (Is(*t, kName))
                ++t;
            // A second declaration, or one not at the start, is malformed.
            if (t - n == 3 && (n[0] | 0x20) == 'x' && (n[1] | 0x20) == 'm' && (n[2] | 0x20) == 'l')
                return Fail(p_), false;
            if (!Is(*t, kSpace) && !StartsWith(t, "?>"))
                return Fail(p_), false;
            const char* close = std::strstr(t, "?>");
            if (!close)
                return Fail(p_), false;
            p_ = const_cast<char*>(close) + 2;
        } else if (!topLevel && StartsWith(p_, "<![CDATA[")) {
            const char* close = std::strstr(p_ + 9, "]]>");
            if (!close)
                return Fail(p_), false;
            p_ = const_cast<char*>(close) + 3;
        } else {
            return true;
        }
    }
}

// Text inside an element, up to the next '<': every reference must be sound.
bool PullParser::ReadText() {
    char* lt = static_cast<char*>(std::memchr(p_, '<', static_cast<size_t>(end_ - p_)));
    char* stop = lt ? lt : end_;
    for (char* a = p_; (a = static_cast<char*>(std::memchr(a, '&', static_cast<size_t>(stop - a)))) != nullptr;) {
        char* after = Reference(a, nullptr);
        if (!after || after > stop)
            return Fail(a), false;
        a = after;
    }
    p_ = stop;
    return true;
}

// Reads an attribute value from `p` (after the opening quote) to its closing
// quote, resolving references and normalising white space in place; the value
// ends with a NUL. Returns the byte after the closing quote, or null.
char* PullParser::ReadValue(char* p, char quote, std::uint32_t& length) {
    const std::uint8_t stop = quote == '"' ? kStopDouble : kStopSingle;
    char* r = p;
    while (!Is(*r, stop))
        ++r;
    if (*r == quote) {
        *r = 0;
        length = static_cast<std::uint32_t>(r - p);
        return r + 1;
    }
    char* w = r;
    for (;;) {
        while (!Is(*r, stop))
            *w++ = *r++;
        char c = *r;
        if (c == quote) {
            *w = 0;
            length = static_cast<std::uint32_t>(w - p);
            return r + 1;
        }
        if (c == '&') {
            char* after = Reference(r, &w);
            if (!after)
                return Fail(r), nullptr;
            r = after;
        } else if (c == '\r') {
            *w++ = ' ';
            ++r;
            if (*r == '\n')
                ++r;
        } else if (c == '\t' || c == '\n') {
            *w++ = ' ';
            ++r;
        } else {
            return Fail(r), nullptr;  // '<' or the end of the text
        }
    }
}

// An element's start tag at p_ ('<' and a name character).
bool PullParser::ReadStart() {
    char* p = p_ + 1;
    char* name = p;
    p = SkipClass(p, kName);
    char* nameEnd = p;
    name_ = std::string_view(name, static_cast<size_t>(nameEnd - name));
    // Kept attributes of the last element begun at this depth: the names a
    // row most likely carries, in the same order, so each is first tried as
    // the next name (one comparison instead of a scan byte by byte).
    const size_t level = open_.size();
    Run guess;
    if (keep_ && level < lastAtDepth_.size())
        guess = lastAtDepth_[level];
    if (!keep_)
        attrs_.clear();
    firstAttr_ = attrs_.size();
    size_t guessed = 0;     // leading attributes named as guessed
    bool guessing = true;   // no name has differed from its guess yet
    bool empty = false;
    // The attribute's value from `value` (after its opening quote) on, with
    // its name at [an, anEnd): cut off, kept, and the byte after it returned
    // (null on a malformed value).
    auto keepValue = [this](char* an, char* anEnd, char* value, char quote) -> char* {
        *anEnd = 0;
        // A plain value (no reference, no white space to normalise) is only
        // cut off at its closing quote; the others are rewritten by ReadValue.
        char* r = quote == '\'' ? SkipPlain<kStopSingle>(value) : SkipPlain<kStopDouble>(value);
        char* after;
        if (*r == quote) {
            *r = 0;
            after = r + 1;
        } else {
            std::uint32_t rewritten = 0;
            after = ReadValue(value, quote, rewritten);
            if (!after)
                return nullptr;
            r = value + rewritten;
        }
        attrs_.push_back(Attribute{static_cast<std::uint32_t>(an - begin_), static_cast<std::uint32_t>(value - begin_),
                                   static_cast<std::uint32_t>(anEnd - an), static_cast<std::uint32_t>(r - value)});
        return after;
    };
    for (;;) {
        // The form answers write, ` name='value'` with the name guessed, in
        // one step: what the steps below find for it.
        if (guessing && guessed < guess.count && p[0] == ' ') {
            const Attribute& g = attrs_[guess.first + guessed];
            const size_t n = g.nameLength;
            char* an = p + 1;
            if (static_cast<size_t>(end_ - an) > n + 1 && razsame::SameBytes(an, begin_ + g.nameAt, n) &&
                an[n] == '=' && (an[n + 1] == '\'' || an[n + 1] == '"')) {
                ++guessed;
                p = keepValue(an, an + n, an + n + 2, an[n + 1]);
                if (!p)
                    return false;
                continue;
            }
        }
        if (p[0] == ' ' && Is(p[1], kNameStart)) {
            ++p;  // one blank, then the next name, as answers write them
        } else {
            bool space = false;
            while (Is(*p, kSpace)) {
                ++p;
                space = true;
            }
            if (*p == '>') {
                ++p;
                break;
            }
            if (*p == '/') {
                if (p[1] != '>')
                    return Fail(p), false;
                p += 2;
                empty = true;
                break;
            }
            if (!space || !Is(*p, kNameStart))
                return Fail(p), false;
        }
        char* an = p;
        if (guessing && guessed < guess.count) {
            const Attribute& g = attrs_[guess.first + guessed];
            // The same bytes, and no name byte after them: the name the scan would find.
            const size_t n = g.nameLength;
            if (static_cast<size_t>(end_ - p) >= n && razsame::SameBytes(p, begin_ + g.nameAt, n) && !Is(p[n], kName)) {
                p += n;
                ++guessed;
            } else {
                guessing = false;  // the rest are scanned
            }
        }
        if (p == an)
            p = SkipClass(p, kName);
        char* anEnd = p;
        if (*p == '=' && !Is(p[1], kSpace)) {
            ++p;  // name='value', as answers write them
        } else {
            while (Is(*p, kSpace))
                ++p;
            if (*p != '=')
                return Fail(p), false;
            ++p;
            while (Is(*p, kSpace))
                ++p;
        }
        const char quote = *p;
        if (quote != '"' && quote != '\'')
            return Fail(p), false;
        p = keepValue(an, anEnd, p + 1, quote);
        if (!p)
            return false;
    }
    *nameEnd = 0;
    p_ = p;
    const size_t count = attrs_.size() - firstAttr_;
    sameNames_ = guess.seen && guessed == count && count == guess.count;
    if (keep_) {
        if (level >= lastAtDepth_.size())
            lastAtDepth_.resize(level + 1);
        lastAtDepth_[level] = Run{firstAttr_, count, true};
    }
    open_.push_back(name_);
    depth_ = open_.size();
    pendingEnd_ = empty;
    return true;
}

// An end tag at p_ ("</"), which must close the innermost open element.
bool PullParser::ReadEnd() {
    char* p = p_ + 2;
    const std::string_view open = open_.back();
    if (static_cast<size_t>(end_ - p) < open.size() || std::memcmp(p, open.data(), open.size()) != 0 ||
        Is(p[open.size()], kName))
        return Fail(p), false;
    p += open.size();
    while (Is(*p, kSpace))
        ++p;
    if (*p != '>')
        return Fail(p), false;
    p_ = p + 1;
    name_ = open;
    depth_ = open_.size();
    open_.pop_back();
    return true;
}

Event PullParser::Next() {
    if (failed_)
        return Event::Error;
    if (pendingEnd_) {
        pendingEnd_ = false;
        name_ = open_.back();
        depth_ = open_.size();
        open_.pop_back();
        return Event::End;
    }
    if (!started_ || open_.empty()) {
        if (!SkipMisc(true))
            return Event::Error;
        if (started_) {
            // After the document element: nothing but white space and misc.
            if (p_ != end_)
                return Fail(p_);
            return Event::Done;
        }
        if (p_[0] != '<' || !Is(p_[1], kNameStart))
            return Fail(p_);  // text, a document type, or no element at all
        started_ = true;
        return ReadStart() ? Event::Start : Event::Error;
    }
    for (;;) {
        if (!ReadText())
            return Event::Error;
        if (p_ == end_)
            return Fail(p_);  // an element left open
        if (p_[1] == '/')
            return ReadEnd() ? Event::End : Event::Error;
        if (p_[1] == '!' || p_[1] == '?') {
            char* before = p_;
            if (!SkipMisc(false))
                return Event::Error;
            if (p_ == before)
                return Fail(p_);  // "<!" that is no comment or CDATA section
            continue;
        }
        if (!Is(p_[1], kNameStart))
            return Fail(p_);
        return ReadStart() ? Event::Start : Event::Error;
    }
}

} // namespace razpull
