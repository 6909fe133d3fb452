#pragma once
// Message-sequence check: the messages that controls send to their parent,
// recorded in order and compared with the sequence Windows sends.
//
//   sorvik::test::MessageLog log(parent);                  // subclasses the parent
//   ... click, type, send ...
//   EXPECT_TRUE(sorvik::test::Sequence(log, {{WM_COMMAND, BN_CLICKED, 7}}));
//
// Recorded: WM_COMMAND from controls (code = notification), WM_NOTIFY (code =
// NMHDR::code), WM_PARENTNOTIFY (code = WM_CREATE / WM_DESTROY / button
// message), WM_HSCROLL / WM_VSCROLL from controls (code = scroll code),
// WM_MEASUREITEM, WM_COMPAREITEM, WM_DELETEITEM, WM_CHARTOITEM, WM_VKEYTOITEM
// (code 0). What painting sends (WM_DRAWITEM, NM_CUSTOMDRAW, WM_CTLCOLOR*)
// comes whenever the screen needs it and is left out unless asked for.
//
// Header-only: include it where the window layer is linked.
#include "win32/commctrl.h"
#include "win32/winuser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace sorvik::test {

struct SeqMsg {
    UINT message = 0;
    UINT code = 0;
    int id = -1;            // control id; -1 matches any
    bool optional = false;  // an expected entry that Windows may leave out
};

// An expected entry that may be missing.
inline SeqMsg Optional(UINT message, UINT code, int id = -1) { return SeqMsg{message, code, id, true}; }

inline std::string NameOf(const SeqMsg& m) {
    struct Name {
        UINT message;
        UINT code;
        const char* text;
    };
    static const Name kNames[] = {
        {WM_COMMAND, BN_CLICKED, "BN_CLICKED"},       {WM_COMMAND, BN_DOUBLECLICKED, "BN_DOUBLECLICKED"},
        {WM_COMMAND, BN_SETFOCUS, "BN_SETFOCUS"},     {WM_COMMAND, BN_KILLFOCUS, "BN_KILLFOCUS"},
        {WM_COMMAND, EN_SETFOCUS, "EN_SETFOCUS"},     {WM_COMMAND, EN_KILLFOCUS, "EN_KILLFOCUS"},
        {WM_COMMAND, EN_CHANGE, "EN_CHANGE"},         {WM_COMMAND, EN_UPDATE, "EN_UPDATE"},
        {WM_COMMAND, EN_MAXTEXT, "EN_MAXTEXT"},       {WM_COMMAND, EN_HSCROLL, "EN_HSCROLL"},
        {WM_COMMAND, EN_VSCROLL, "EN_VSCROLL"},       {WM_COMMAND, LBN_SELCHANGE, "LBN_SELCHANGE/CBN_SELCHANGE"},
        {WM_COMMAND, CBN_SETFOCUS, "CBN_SETFOCUS"},   {WM_COMMAND, CBN_KILLFOCUS, "CBN_KILLFOCUS"},
        {WM_COMMAND, CBN_EDITCHANGE, "CBN_EDITCHANGE"},
        {WM_COMMAND, LBN_DBLCLK, "LBN_DBLCLK/CBN_DBLCLK"}, {WM_COMMAND, LBN_SELCANCEL, "LBN_SELCANCEL"},
        {WM_COMMAND, LBN_SETFOCUS, "LBN_SETFOCUS"},   {WM_COMMAND, LBN_KILLFOCUS, "LBN_KILLFOCUS"},
        {WM_COMMAND, CBN_EDITUPDATE, "CBN_EDITUPDATE"}, {WM_COMMAND, CBN_DROPDOWN, "CBN_DROPDOWN"},
        {WM_COMMAND, CBN_CLOSEUP, "CBN_CLOSEUP"},     {WM_COMMAND, CBN_SELENDOK, "CBN_SELENDOK"},
        {WM_COMMAND, CBN_SELENDCANCEL, "CBN_SELENDCANCEL"},
        {WM_NOTIFY, NM_CLICK, "NM_CLICK"},             {WM_NOTIFY, NM_DBLCLK, "NM_DBLCLK"},
        {WM_NOTIFY, NM_RCLICK, "NM_RCLICK"},           {WM_NOTIFY, NM_SETFOCUS, "NM_SETFOCUS"},
        {WM_NOTIFY, NM_KILLFOCUS, "NM_KILLFOCUS"},     {WM_NOTIFY, NM_CUSTOMDRAW, "NM_CUSTOMDRAW"},
        {WM_NOTIFY, LVN_ITEMCHANGING, "LVN_ITEMCHANGING"}, {WM_NOTIFY, LVN_ITEMCHANGED, "LVN_ITEMCHANGED"},
        {WM_NOTIFY, LVN_INSERTITEM, "LVN_INSERTITEM"}, {WM_NOTIFY, LVN_DELETEITEM, "LVN_DELETEITEM"},
        {WM_NOTIFY, LVN_DELETEALLITEMS, "LVN_DELETEALLITEMS"}, {WM_NOTIFY, LVN_COLUMNCLICK, "LVN_COLUMNCLICK"},
        {WM_NOTIFY, LVN_KEYDOWN, "LVN_KEYDOWN"},       {WM_NOTIFY, LVN_ITEMACTIVATE, "LVN_ITEMACTIVATE"},
        {WM_NOTIFY, TCN_SELCHANGING, "TCN_SELCHANGING"}, {WM_NOTIFY, TCN_SELCHANGE, "TCN_SELCHANGE"},
        {WM_NOTIFY, TCN_KEYDOWN, "TCN_KEYDOWN"},
        {WM_PARENTNOTIFY, WM_CREATE, "WM_PARENTNOTIFY(WM_CREATE)"}, {WM_PARENTNOTIFY, WM_DESTROY, "WM_PARENTNOTIFY(WM_DESTROY)"},
        {WM_PARENTNOTIFY, WM_LBUTTONDOWN, "WM_PARENTNOTIFY(WM_LBUTTONDOWN)"},
    };
    std::string out;
    for (const Name& n : kNames)
        if (n.message == m.message && n.code == m.code) out += (out.empty() ? "" : "/") + std::string(n.text);
    char buf[64];
    if (out.empty()) {
        const char* msg = m.message == WM_COMMAND ? "WM_COMMAND" : m.message == WM_NOTIFY ? "WM_NOTIFY"
                        : m.message == WM_HSCROLL ? "WM_HSCROLL" : m.message == WM_VSCROLL ? "WM_VSCROLL"
                        : m.message == WM_DRAWITEM ? "WM_DRAWITEM" : m.message == WM_MEASUREITEM ? "WM_MEASUREITEM"
                        : nullptr;
        if (msg)
            std::snprintf(buf, sizeof buf, "%s code %d", msg, static_cast<int>(m.code));
        else
            std::snprintf(buf, sizeof buf, "message 0x%04x code %d", m.message, static_cast<int>(m.code));
        out = buf;
    }
    if (m.id >= 0) {
        std::snprintf(buf, sizeof buf, " [id %d]", m.id);
        out += buf;
    }
    if (m.optional) out += " (optional)";
    return out;
}

// Records what the window's children tell it, in order, for as long as it
// lives (it subclasses the window and puts the procedure back when it goes).
class MessageLog {
public:
    explicit MessageLog(HWND window) : window_(window) {
        ::SetProp(window_, kProp, static_cast<HANDLE>(this));
        previous_ = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }
    ~MessageLog() {
        if (!::IsWindow(window_)) return;
        ::SetWindowLongPtr(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        ::RemoveProp(window_, kProp);
    }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    const std::vector<SeqMsg>& Seen() const { return seen_; }
    void Clear() { seen_.clear(); }
    // Answers WM_NOTIFY `code` with `result` (a veto, for one) instead of the window.
    void AnswerNotify(UINT code, LRESULT result) { answers_.push_back({code, result}); }
    // Records WM_DRAWITEM and NM_CUSTOMDRAW too.
    void RecordPainting(bool on) { painting_ = on; }

private:
    static constexpr const char* kProp = "SorvikTestMessageLog";

    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
        auto* self = static_cast<MessageLog*>(::GetProp(h, kProp));
        if (!self) return ::DefWindowProc(h, msg, wp, lp);
        switch (msg) {
        case WM_COMMAND:
            if (lp) self->seen_.push_back({WM_COMMAND, HIWORD(wp), LOWORD(wp)});
            break;
        case WM_NOTIFY: {
            const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
            if (hdr->code == NM_CUSTOMDRAW && !self->painting_) break;
            self->seen_.push_back({WM_NOTIFY, hdr->code, static_cast<int>(hdr->idFrom)});
            for (const auto& [code, result] : self->answers_)
                if (code == hdr->code) return result;
            break;
        }
        case WM_PARENTNOTIFY: {
            const UINT event = LOWORD(wp);
            int id = -1;
            if (event == WM_CREATE || event == WM_DESTROY) id = HIWORD(wp);
            self->seen_.push_back({WM_PARENTNOTIFY, event, id});
            break;
        }
        case WM_HSCROLL:
        case WM_VSCROLL:
            if (lp) self->seen_.push_back({msg, LOWORD(wp), ::GetDlgCtrlID(reinterpret_cast<HWND>(lp))});
            break;
        case WM_DRAWITEM:
            if (self->painting_) self->seen_.push_back({msg, 0, static_cast<int>(wp)});
            break;
        case WM_MEASUREITEM:
        case WM_COMPAREITEM:
        case WM_DELETEITEM:
            self->seen_.push_back({msg, 0, static_cast<int>(wp)});
            break;
        case WM_CHARTOITEM:
        case WM_VKEYTOITEM:
            self->seen_.push_back({msg, 0, lp ? ::GetDlgCtrlID(reinterpret_cast<HWND>(lp)) : -1});
            break;
        default: break;
        }
        return ::CallWindowProc(self->previous_, h, msg, wp, lp);
    }

    HWND window_;
    WNDPROC previous_ = nullptr;
    std::vector<SeqMsg> seen_;
    std::vector<std::pair<UINT, LRESULT>> answers_;
    bool painting_ = false;
};

// Whether `seen` is `expected` in order (optional entries may be missing; an
// expected id of -1 matches any control). The failure lists both sequences.
inline ::testing::AssertionResult Sequence(const std::vector<SeqMsg>& seen, std::initializer_list<SeqMsg> expected) {
    std::vector<SeqMsg> want(expected);
    size_t i = 0;
    bool ok = true;
    for (size_t w = 0; w < want.size(); ++w) {
        const SeqMsg& e = want[w];
        const bool match = i < seen.size() && seen[i].message == e.message && seen[i].code == e.code &&
                           (e.id < 0 || seen[i].id == e.id);
        if (match) {
            ++i;
        } else if (!e.optional) {
            ok = false;
            break;
        }
    }
    if (ok && i == seen.size()) return ::testing::AssertionSuccess();
    std::string text = "expected:";
    for (const SeqMsg& e : want) text += "\n  " + NameOf(e);
    if (want.empty()) text += " nothing";
    text += "\nsent:";
    for (const SeqMsg& s : seen) text += "\n  " + NameOf(s);
    if (seen.empty()) text += " nothing";
    return ::testing::AssertionFailure() << text;
}

inline ::testing::AssertionResult Sequence(const MessageLog& log, std::initializer_list<SeqMsg> expected) {
    return Sequence(log.Seen(), expected);
}

} // namespace sorvik::test
