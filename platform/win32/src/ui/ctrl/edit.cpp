// Edit controls (single line on QLineEdit, multi-line on QPlainTextEdit), the
// rich edit control (QTextEdit) and the IP address control.
//
// Positions (EM_GETSEL, EM_SETSEL, EM_LINEINDEX ...) are byte offsets into the
// UTF-8 window text; text limits (EM_LIMITTEXT) count bytes of the edition's
// code page, as the program's byte-counted buffers do, and never cut a
// character.
#include "ctrl/ctrl_internal.h"
#include "gdi/dc_backend.h"
#include "win32/encoding.h"
#include "win32/gdi_defs.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <cstdio>
#include <cstring>

namespace win32ui::ctrl {

namespace {

// Committed input-method text is typed as character messages, so that a
// subclass filtering WM_CHAR sees Chinese input too; the composition itself
// stays the widget's.
// Returns true when it sent the committed text; the widget then gets the
// event without it.
bool CommitAsChars(QWidget* w, QInputMethodEvent* e);

// Tells the window when a composition opens (before its text) and closes
// (after the committed characters).
void CompositionMessages(QWidget* w, QInputMethodEvent* e, bool after);

// Runs one input-method event in three steps: the opening composition messages, the text itself,
// then the closing message. Committed text goes to the window as WM_CHAR and comes back to the
// widget through TypeChar, while the preedit text goes straight to the Qt base class through
// callBase.
template <class W>
void InputMethodThroughChars(W* w, QInputMethodEvent* e) {
    // A window procedure may destroy the control while it handles one of these messages. The
    // guarded pointer then turns null, which is what the tests on it look for.
    QPointer<QWidget> alive(w);
    CompositionMessages(w, e, false);
    if (!alive) return;
    if (!CommitAsChars(w, e)) {
        w->callBase(e);
    } else {
        // The copy keeps the preedit text and its attributes but has no commit string. Passing on
        // the original event would insert the committed text a second time, after the character
        // messages have already typed it.
        QInputMethodEvent rest(e->preeditString(), e->attributes());
        w->callBase(&rest);
    }
    if (alive) CompositionMessages(w, e, true);
}

// callBase gives the template a way to the protected Qt handler. Calling inputMethodEvent from
// there instead would land in the override again and recurse without end.
class LineWidget : public QLineEdit {
    SORVIK_CTRL_PAINT(QLineEdit)
public:
    using QLineEdit::QLineEdit;
    void inputMethodEvent(QInputMethodEvent* e) override { InputMethodThroughChars(this, e); }
    void callBase(QInputMethodEvent* e) { QLineEdit::inputMethodEvent(e); }
};

class MultiWidget : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    void inputMethodEvent(QInputMethodEvent* e) override { InputMethodThroughChars(this, e); }
    void callBase(QInputMethodEvent* e) { QPlainTextEdit::inputMethodEvent(e); }
};

// Per-window state of an edit. Creation sets exactly one of line, multi and rich and leaves the
// other two null, and the helpers below choose their branch by testing these pointers, so a new
// helper has to cover all three.
struct EditState : ControlState {
    QLineEdit* line = nullptr;
    QPlainTextEdit* multi = nullptr;
    QTextEdit* rich = nullptr;
    size_t limit = 0;  // bytes in the code page; 0 = the default
    // Kept with the widget's own '\n' breaks and as plain text only. A single-line or multi-line
    // edit is put back from it; the rich edit uses undo instead, since this string holds no
    // character formats.
    QString lastGood;  // text before an edit that broke the limit
    // Looked at only for the rich edit, which by default sends no EN_CHANGE until EM_SETEVENTMASK
    // sets ENM_CHANGE. Plain edits notify whatever it holds.
    DWORD eventMask = ENM_NONE;
    bool isRich = false;
    QTextCharFormat defaultFormat;
    std::string charBytes;  // lead and trail bytes of a character typed as WM_CHAR
    LPARAM imeStatus = 0;   // EIMES_ flags
    // Lets a run of preedit events send WM_IME_STARTCOMPOSITION once, at the first, and
    // WM_IME_ENDCOMPOSITION once, when the preedit text has become empty.
    bool composing = false; // an input-method composition is open
};

// Sends one WM_CHAR per UTF-8 byte, so a character such as U+4E2D arrives as the three messages
// E4, B8 and AD, which TypeChar joins again. An event without committed text returns false, and
// the widget then handles it whole.
bool CommitAsChars(QWidget* w, QInputMethodEvent* e) {
    HWND h = HwndOfWidget(w);
    if (!h || !IsWindow(h) || e->commitString().isEmpty()) return false;
    QByteArray bytes = e->commitString().toUtf8();
    for (char c : bytes) {
        // The handler of an earlier byte may have destroyed the window, so the rest of the text is
        // dropped. The result is still true, because part of the text has already been sent.
        if (!IsWindow(h)) break;
        SendMessage(h, WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    return true;
}

// Called before and after the text of each event. Typing a preedit sends START and then
// COMPOSITION with GCS_COMPSTR; the commit that empties it sends COMPOSITION with GCS_RESULTSTR,
// then come the WM_CHARs, then END.
void CompositionMessages(QWidget* w, QInputMethodEvent* e, bool after) {
    HWND h = HwndOfWidget(w);
    auto* st = h ? StateAs<EditState>(h) : nullptr;
    if (!st) return;
    bool now = !e->preeditString().isEmpty();
    if (after) {
        if (!now && st->composing) {
            // Cleared before the message goes out, so that an input-method event raised inside the
            // handler does not send the end a second time.
            st->composing = false;
            SendMessage(h, WM_IME_ENDCOMPOSITION, 0, 0);
        }
        return;
    }
    if (now && !st->composing) {
        st->composing = true;
        SendMessage(h, WM_IME_STARTCOMPOSITION, 0, 0);
    }
    // The handler of the start message can destroy the window or its state, so the state is
    // fetched again instead of using the old pointer.
    if (!IsWindow(h) || !(st = StateAs<EditState>(h))) return;
    // An event can carry both committed and preedit text; the committed part then decides the
    // flag, and only one message is sent.
    if (!e->commitString().isEmpty()) SendMessage(h, WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
    else if (now) SendMessage(h, WM_IME_COMPOSITION, 0, GCS_COMPSTR);
}

// Reads the length of a sequence from the high bits of its first byte: 0x41 gives 1, 0xC3 gives 2,
// 0xE4 gives 3 and 0xF0 gives 4. A trail byte such as 0xB8 gives 0, which TypeChar uses to tell a
// lead byte from a trail byte.
int Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;  // a trail byte or not UTF-8
}

// A stored limit of 0 stands for the default, so EM_LIMITTEXT with 0 brings the default back:
// 30000 bytes for a single line, 0x7FFFFFFE for the other two kinds.
size_t LimitOf(EditState* st) {
    if (st->limit) return st->limit;
    return st->multi || st->rich ? 0x7FFFFFFEu : 30000u;
}

// Measures the text in the ANSI code page, not in UTF-8, so the result can differ from the byte
// offsets used for positions. A Chinese character that takes three bytes in UTF-8 counts as two
// where the code page is a double-byte one.
size_t EncodedSize(const QString& s) {
    std::string out;
    win32::FromUtf8(U(s), CP_ACP, out);
    return out.size();
}

QString TextOfWidget(EditState* st) {
    if (st->line) return st->line->text();
    if (st->multi) return st->multi->toPlainText();
    if (st->rich) return st->rich->toPlainText();
    return QString();
}

// Windows line breaks in the text given to and read from multi-line edits.
QString FromWindowsText(const QString& s) {
    // Only the pair is changed; a '\r' or '\n' standing alone stays as it is.
    QString t = s;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}
// Gives the text as the program sees it, and the byte offsets are counted on this form. In a
// multi-line edit "a\nb" becomes "a\r\nb", four bytes for three widget characters. A single line
// is passed through unchanged.
QString ToWindowsText(EditState* st, const QString& s) {
    if (st->line) return s;
    QString t = s;
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

// QTextEdit and QPlainTextEdit hand out a copy of their cursor. Moving the copy does not move the
// visible caret or selection until SetCursorOf gives it back. For a single-line edit the result is
// a null cursor.
QTextCursor CursorOf(EditState* st) {
    if (st->multi) return st->multi->textCursor();
    if (st->rich) return st->rich->textCursor();
    return QTextCursor();
}
void SetCursorOf(EditState* st, const QTextCursor& c) {
    if (st->multi) st->multi->setTextCursor(c);
    if (st->rich) st->rich->setTextCursor(c);
}

// Selection in characters of the widget text (with '\n' as one character).
void GetSelChars(EditState* st, int& start, int& end) {
    if (st->line) {
        // Without a selection QLineEdit reports a selection start of -1, so the caret position
        // stands for both ends in that case.
        if (st->line->hasSelectedText()) {
            start = st->line->selectionStart();
            end = start + static_cast<int>(st->line->selectedText().size());
        } else {
            start = end = st->line->cursorPosition();
        }
        return;
    }
    QTextCursor c = CursorOf(st);
    start = c.selectionStart();
    end = c.selectionEnd();
}

// Character index in the widget text <-> byte offset in the Windows text.
int ToBytes(EditState* st, int chars) {
    // Cuts the text in widget characters first and adds the '\r' characters afterwards. For "é\nb"
    // and 2 characters the part is "é\r\n", which is 2 + 2 = 4 bytes.
    QString t = TextOfWidget(st).left(chars);
    return static_cast<int>(ToWindowsText(st, t).toUtf8().size());
}
// The inverse of ToBytes. A negative offset means the end of the text, which is how an end of -1
// in EM_SETSEL selects up to the end.
int ToChars(EditState* st, int bytes) {
    if (bytes < 0) return static_cast<int>(TextOfWidget(st).size());
    QString win = ToWindowsText(st, TextOfWidget(st));
    int winChars = CharIndexOf(win, bytes);
    // Count the '\r' characters before that point, which the widget lacks.
    int crs = 0;
    // For "a\nb" and byte 3, the Windows text is "a\r\nb" and the character index is 3. One '\r'
    // lies before it, so the widget index is 2, the 'b'.
    for (int i = 0; i < winChars && i < win.size(); ++i)
        if (win.at(i) == QLatin1Char('\r')) ++crs;
    return winChars - crs;
}

// Takes widget character indexes, not bytes, and clamps both to the text. start becomes the anchor
// and end the caret, so start may be greater than end; a single line then gets a negative
// selection length, which QLineEdit accepts.
void SetSelChars(EditState* st, int start, int end) {
    int len = static_cast<int>(TextOfWidget(st).size());
    if (start < 0) {  // remove the selection, keep the caret
        int s, e;
        GetSelChars(st, s, e);
        start = end = e;
    }
    start = std::clamp(start, 0, len);
    end = std::clamp(end, 0, len);
    if (st->line) {
        st->line->setSelection(start, end - start);
        if (start == end) st->line->setCursorPosition(end);
        return;
    }
    QTextCursor c = CursorOf(st);
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    SetCursorOf(st, c);
}

// Runs on each textChanged signal that is not suppressed. It checks the limit first, then forces
// the letter case, then records the accepted text and notifies. An edit over the limit is refused
// whole instead of being shortened: with a limit of 4, typing "e" after "abcd" brings back "abcd"
// and sends EN_MAXTEXT but no EN_CHANGE.
void OnTextChanged(HWND h) {
    auto* st = StateAs<EditState>(h);
    if (!st || st->suppress) return;
    QString now = TextOfWidget(st);
    if (EncodedSize(now) > LimitOf(st)) {
        // Putting the old text back raises textChanged again. Without the suppression this
        // function would be entered a second time for its own change.
        Suppress s(st);
        int pos = 0, e = 0;
        GetSelChars(st, pos, e);
        if (st->line) {
            st->line->setText(st->lastGood);
            st->line->setCursorPosition(std::min(pos, static_cast<int>(st->lastGood.size())));
        } else if (st->multi) {
            st->multi->setPlainText(st->lastGood);
        } else if (st->rich) {
            st->rich->undo();
        }
        NotifyCommand(h, EN_MAXTEXT);
        return;
    }
    DWORD style = StyleOf(h);
    if (st->line && (style & (ES_UPPERCASE | ES_LOWERCASE))) {
        QString conv = (style & ES_UPPERCASE) ? now.toUpper() : now.toLower();
        if (conv != now) {
            Suppress s(st);
            // setText moves the caret to the end, so its place is saved and restored; otherwise a
            // letter typed in the middle of the text would throw the caret to the end.
            int pos = st->line->cursorPosition();
            st->line->setText(conv);
            st->line->setCursorPosition(pos);
            now = conv;
        }
    }
    // Recorded before the event mask is tested, so that a rich edit that asked for no
    // notifications still keeps its last accepted text up to date.
    st->lastGood = now;
    if (st->isRich && !(st->eventMask & ENM_CHANGE)) return;
    NotifyCommand(h, EN_UPDATE);
    // The parent may destroy the control while it handles EN_UPDATE, hence the test before the
    // second notification.
    if (IsWindow(h)) NotifyCommand(h, EN_CHANGE);
}

// A line here is a text block, that is, the text between two line breaks. A long paragraph that
// wraps over several rows counts as one line, and so it does in EM_GETLINECOUNT. A number past the
// last block gives an invalid block.
QTextBlock BlockOfLine(QTextDocument* doc, int line) { return doc->findBlockByNumber(line); }

QTextDocument* DocOf(EditState* st) {
    if (st->multi) return st->multi->document();
    if (st->rich) return st->rich->document();
    return nullptr;
}

// Sets the text without touching lastGood or sending notifications. Both callers hold a Suppress
// and set lastGood themselves, and a new caller has to do the same.
void SetWidgetText(EditState* st, const QString& t) {
    if (st->line) {
        st->line->setText(t);
        st->line->setModified(false);
    } else if (st->multi) {
        st->multi->setPlainText(FromWindowsText(t));
    } else if (st->rich) {
        st->rich->setPlainText(FromWindowsText(t));
        // The new text gets the default format over its whole length, so a format set through
        // EM_SETCHARFORMAT without a scope flag outlasts a change of text.
        QTextCursor c(st->rich->document());
        c.select(QTextCursor::Document);
        c.setCharFormat(st->defaultFormat);
    }
}

// Replaces the selection, or inserts at the caret when there is none; an empty text just deletes
// the selection. It is not suppressed, so the limit check and the notifications of OnTextChanged
// apply to it.
void ReplaceSel(EditState* st, const QString& text) {
    if (st->line) {
        st->line->insert(text);
        return;
    }
    QTextCursor c = CursorOf(st);
    c.insertText(FromWindowsText(text));
    SetCursorOf(st, c);
}

// Sets only the properties that dwMask names. The result is meant to be merged over an existing
// format: a mask of CFM_BOLD alone changes the weight and leaves the font, size and colour as they
// were.
QTextCharFormat FormatFrom(const CHARFORMAT& cf) {
    QTextCharFormat f;
    if (cf.dwMask & CFM_BOLD) f.setFontWeight((cf.dwEffects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
    if (cf.dwMask & CFM_ITALIC) f.setFontItalic((cf.dwEffects & CFE_ITALIC) != 0);
    if (cf.dwMask & CFM_UNDERLINE) f.setFontUnderline((cf.dwEffects & CFE_UNDERLINE) != 0);
    if (cf.dwMask & CFM_STRIKEOUT) f.setFontStrikeOut((cf.dwEffects & CFE_STRIKEOUT) != 0);
    if (cf.dwMask & CFM_COLOR) {
        if (cf.dwEffects & CFE_AUTOCOLOR)
            f.clearForeground();
        else
            f.setForeground(win32::gdi::ColorOf(cf.crTextColor));
    }
    // yHeight is in twips, twentieths of a point, so 180 gives 9 points. Zero or a negative height
    // is ignored.
    if ((cf.dwMask & CFM_SIZE) && cf.yHeight > 0) f.setFontPointSize(cf.yHeight / 20.0);
    if ((cf.dwMask & CFM_FACE) && cf.szFaceName[0]) {
        // The face name goes through a temporary font, so that rich text gets the same family as
        // text drawn through GDI with that name. Only the family is read from the font, and the
        // handle is deleted right after.
        LOGFONT lf{};
        std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", cf.szFaceName);
        lf.lfHeight = -12;
        HFONT hf = CreateFontIndirect(&lf);
        f.setFontFamilies({win32::gdi::FontOf(hf).family()});
        DeleteObject(hf);
    }
    return f;
}

// A zero dwMask is taken as a request for all the attributes listed here and is written back as
// such. The fields are filled whatever the mask says, so the caller must use the mask to know
// which ones it asked for.
void FormatTo(const QTextCharFormat& f, CHARFORMAT& cf) {
    DWORD mask = cf.dwMask ? cf.dwMask : (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_COLOR | CFM_SIZE | CFM_FACE);
    cf.dwMask = mask;
    cf.dwEffects = 0;
    // Any weight from Bold upwards is reported as bold; a semi-bold font is reported as not bold.
    if (f.fontWeight() >= QFont::Bold) cf.dwEffects |= CFE_BOLD;
    if (f.fontItalic()) cf.dwEffects |= CFE_ITALIC;
    if (f.fontUnderline()) cf.dwEffects |= CFE_UNDERLINE;
    if (f.fontStrikeOut()) cf.dwEffects |= CFE_STRIKEOUT;
    if (f.hasProperty(QTextFormat::ForegroundBrush)) {
        QColor c = f.foreground().color();
        cf.crTextColor = RGB(c.red(), c.green(), c.blue());
    } else {
        cf.dwEffects |= CFE_AUTOCOLOR;
        cf.crTextColor = GetSysColor(COLOR_WINDOWTEXT);
    }
    // Back to twips: 9 points give 180. A format without a point size is reported as 180 too.
    cf.yHeight = f.fontPointSize() > 0 ? static_cast<LONG>(f.fontPointSize() * 20) : 180;
    std::snprintf(cf.szFaceName, sizeof(cf.szFaceName), "%s", U(f.fontFamilies().toStringList().value(0)).c_str());
}

bool TypedAsChar(EditState* st, UINT vk);
void TypeChar(EditState* st, unsigned code);

// One function per message of the edit's own handling (EditMessage).

// WM_SETTEXT
LRESULT OnSetText(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    DefWindowProc(h, msg, wp, lp);
    QString t = Q(reinterpret_cast<const char*>(lp));
    // Has to be set here, because OnTextChanged returns at once while suppressed and would leave
    // the previous text to be restored by the next refused edit. The limit is not checked either:
    // text set by the program may be longer than what a user may type.
    st->lastGood = FromWindowsText(t);
    {
        // WM_SETTEXT on an edit notifies EN_CHANGE (not EN_MAXTEXT).
        Suppress s(st);
        SetWidgetText(st, t);
    }
    // A one-line edit tells the update, then the change; a multi-line
    // edit tells neither for WM_SETTEXT.
    if (st->isRich) {
        if (st->eventMask & ENM_CHANGE) NotifyCommand(h, EN_CHANGE);
    } else if (!(StyleOf(h) & ES_MULTILINE)) {
        NotifyCommand(h, EN_UPDATE);
        if (IsWindow(h)) NotifyCommand(h, EN_CHANGE);
    }
    return TRUE;
}

// EM_GETSEL
LRESULT OnGetSel(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    int s, e;
    GetSelChars(st, s, e);
    // The full offsets go out through the pointers, either of which may be null. The return value
    // has 16 bits for each end and is capped, so an offset of 70000 reads as 65535 there.
    DWORD bs = static_cast<DWORD>(ToBytes(st, s)), be = static_cast<DWORD>(ToBytes(st, e));
    if (wp) *reinterpret_cast<DWORD*>(wp) = bs;
    if (lp) *reinterpret_cast<DWORD*>(lp) = be;
    return MAKELONG(std::min<DWORD>(bs, 0xFFFF), std::min<DWORD>(be, 0xFFFF));
}

// EM_EXGETSEL
LRESULT OnExGetSel(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    auto* cr = reinterpret_cast<CHARRANGE*>(lp);
    int s, e;
    GetSelChars(st, s, e);
    if (cr) {
        cr->cpMin = ToBytes(st, s);
        cr->cpMax = ToBytes(st, e);
    }
    return 0;
}

// EM_SETSEL
LRESULT OnSetSel(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    Suppress s(st);
    // Narrowing to LONG first makes 0xFFFFFFFF read as -1 even where WPARAM has 64 bits. A start
    // of -1 removes the selection, while 0 and -1 select the whole text.
    int start = static_cast<int>(static_cast<LONG>(wp));
    int end = static_cast<int>(static_cast<LONG>(lp));
    if (start < 0) {
        SetSelChars(st, -1, -1);
    } else {
        SetSelChars(st, ToChars(st, start), ToChars(st, end));
    }
    return 0;
}

// EM_EXSETSEL
LRESULT OnExSetSel(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    Suppress s(st);
    auto* cr = reinterpret_cast<CHARRANGE*>(lp);
    if (!cr) return 0;
    if (cr->cpMin < 0)
        SetSelChars(st, -1, -1);
    else
        SetSelChars(st, ToChars(st, cr->cpMin), ToChars(st, cr->cpMax));
    // The selection is read back after clamping, so the result is the end really reached: a range
    // of 0 to 100 over a text of 5 bytes returns 5.
    int s0, e0;
    GetSelChars(st, s0, e0);
    return ToBytes(st, e0);
}

// EM_GETSELTEXT
LRESULT OnGetSelText(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    int s, e;
    GetSelChars(st, s, e);
    std::string t = U(ToWindowsText(st, TextOfWidget(st).mid(s, e - s)));
    // The message carries no buffer size. The caller has to provide room for the whole selection,
    // with each line break as two bytes, and for the terminating null.
    if (lp) std::memcpy(reinterpret_cast<char*>(lp), t.c_str(), t.size() + 1);
    return static_cast<LRESULT>(t.size());
}

// EM_LINEINDEX
LRESULT OnLineIndex(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    QTextDocument* d = DocOf(st);
    if (!d) return static_cast<LONG>(wp) > 0 ? -1 : 0;
    int line = static_cast<int>(static_cast<LONG>(wp));
    if (line < 0) line = CursorOf(st).blockNumber();
    QTextBlock b = BlockOfLine(d, line);
    if (!b.isValid()) return -1;
    return ToBytes(st, b.position());
}

// EM_LINEFROMCHAR
LRESULT OnLineFromChar(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    QTextDocument* d = DocOf(st);
    if (!d) return 0;
    // A negative position means the caret; anything else is a byte offset into the Windows text
    // and has to be turned into a widget index before the document is asked.
    int pos = static_cast<LONG>(wp) < 0 ? CursorOf(st).position() : ToChars(st, static_cast<int>(wp));
    return d->findBlock(pos).blockNumber();
}

// EM_LINELENGTH
LRESULT OnLineLength(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    QTextDocument* d = DocOf(st);
    if (!d) return static_cast<LRESULT>(U(TextOfWidget(st)).size());
    // wParam is a byte position somewhere in the line, not a line number. The result is the UTF-8
    // length of the line without its break: 2 for any position in the first line of "ab\r\ncd".
    int pos = static_cast<LONG>(wp) < 0 ? CursorOf(st).position() : ToChars(st, static_cast<int>(wp));
    QTextBlock b = d->findBlock(pos);
    return b.isValid() ? static_cast<LRESULT>(U(b.text()).size()) : 0;
}

// EM_GETLINE
LRESULT OnGetLine(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    char* buf = reinterpret_cast<char*>(lp);
    if (!buf) return 0;
    WORD max;
    // The caller puts the buffer size into the first two bytes of the buffer itself. It must be
    // read before the text overwrites it, and memcpy does so without needing the buffer to be
    // aligned for a WORD. A line that does not exist has empty text and returns 0.
    std::memcpy(&max, buf, sizeof(max));
    QTextDocument* d = DocOf(st);
    std::string t = d ? U(BlockOfLine(d, static_cast<int>(wp)).text()) : U(TextOfWidget(st));
    size_t n = std::min<size_t>(t.size(), max);
    std::memcpy(buf, t.data(), n);
    return static_cast<LRESULT>(n);  // not terminated, as Windows does
}

// EM_LINESCROLL
LRESULT OnLineScroll(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    QScrollBar* sb = st->multi ? st->multi->verticalScrollBar() : st->rich ? st->rich->verticalScrollBar() : nullptr;
    if (!sb) return FALSE;
    // The scroll bar of QPlainTextEdit counts lines, that of QTextEdit counts pixels. Three lines
    // are therefore a step of 3 in the first and, with a line spacing of 16, of 48 in the second.
    int step = st->rich ? std::max(1, st->rich->fontMetrics().lineSpacing()) : 1;
    sb->setValue(sb->value() + static_cast<int>(lp) * step);
    return TRUE;
}

// EM_GETFIRSTVISIBLELINE
LRESULT OnGetFirstVisibleLine(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    if (st->multi) return st->multi->verticalScrollBar()->value();
    if (st->rich) {
        // The pixel scroll position of the rich edit says nothing about lines, so the block under
        // a point just inside the top left corner is looked up instead.
        QTextCursor c = st->rich->cursorForPosition(QPoint(2, 2));
        return c.blockNumber();
    }
    return 0;
}

// Brings the caret of a box into view when the box is next shown. A box not
// shown yet has no laid-out view of its own size, so a scroll asked for then
// (a page that scrolls its text on WM_SHOWWINDOW, before it is visible) would
// stop short; Windows keeps such a scroll, so the box does it again once shown.
class CaretOnShow : public QObject {
public:
    // The object name by which ScrollCaretWhenShown finds a filter that is already waiting on the
    // box.
    static constexpr const char* kName = "win32CaretOnShow";
    explicit CaretOnShow(QWidget* box) : QObject(box) {
        setObjectName(kName);
        box->installEventFilter(this);
    }
    // Acts once, on the first show, and then retires. It returns false so that the box still gets
    // the event itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* multi = qobject_cast<QPlainTextEdit*>(watched)) multi->ensureCursorVisible();
            else if (auto* rich = qobject_cast<QTextEdit*>(watched)) rich->ensureCursorVisible();
            watched->removeEventFilter(this);
            // deleteLater leaves the object among the children until the event loop runs. With its
            // name still set, a new scroll request in that time would find it and wait for a
            // filter that no longer acts.
            setObjectName(QString());
            deleteLater();
        }
        return false;
    }
};

// Keeps at most one waiting filter per box, however often EM_SCROLLCARET is sent before the box is
// shown. The box is the parent and deletes the filter if it is never shown.
void ScrollCaretWhenShown(QWidget* box) {
    if (box->isVisible()) return;
    if (box->findChild<QObject*>(CaretOnShow::kName, Qt::FindDirectChildrenOnly)) return;
    new CaretOnShow(box);
}

// EM_SCROLLCARET
LRESULT OnScrollCaret(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    if (st->multi) {
        st->multi->ensureCursorVisible();
        ScrollCaretWhenShown(st->multi);
    }
    if (st->rich) {
        st->rich->ensureCursorVisible();
        ScrollCaretWhenShown(st->rich);
    }
    return TRUE;
}

// EM_SETMODIFY
LRESULT OnSetModify(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    if (st->line) st->line->setModified(wp != 0);
    if (QTextDocument* d = DocOf(st)) d->setModified(wp != 0);
    return 0;
}

// EM_UNDO, WM_UNDO
LRESULT OnUndo(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    if (st->line) st->line->undo();
    if (st->multi) st->multi->undo();
    if (st->rich) st->rich->undo();
    return TRUE;
}

// EM_EMPTYUNDOBUFFER
LRESULT OnEmptyUndoBuffer(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    // A document can drop its undo history directly. QLineEdit has no such call, but setText
    // clears the history, so the text is set to itself.
    if (QTextDocument* d = DocOf(st)) d->clearUndoRedoStacks();
    if (st->line) {
        Suppress s(st);
        QString t = st->line->text();
        st->line->setText(t);
    }
    return 0;
}

// EM_SETREADONLY
LRESULT OnSetReadOnly(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    DWORD style = StyleOf(h);
    style = wp ? (style | ES_READONLY) : (style & ~static_cast<DWORD>(ES_READONLY));
    // The style bit is kept in step with the widget, so that code reading the window style sees
    // the present state and not the one from creation.
    SetWindowLongPtr(h, GWL_STYLE, static_cast<LONG_PTR>(style));
    if (st->line) st->line->setReadOnly(wp != 0);
    if (st->multi) st->multi->setReadOnly(wp != 0);
    if (st->rich) st->rich->setReadOnly(wp != 0);
    // A read-only edit asks its parent for colours as a static control does. ApplyEditStyle makes
    // the same choice at creation, and the two have to agree.
    st->ctlColorMsg = wp ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    return TRUE;
}

// EM_SETMARGINS
LRESULT OnSetMargins(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    // Only the sides named in wParam change. With both flags, a low word of 4 and a high word of 8
    // set the left margin to 4 and the right one to 8. Multi-line and rich edits ignore the
    // message.
    if (st->line) {
        QMargins m = st->line->textMargins();
        if (wp & EC_LEFTMARGIN) m.setLeft(LOWORD(lp));
        if (wp & EC_RIGHTMARGIN) m.setRight(HIWORD(lp));
        st->line->setTextMargins(m);
    }
    return 0;
}

// EM_GETRECT
LRESULT OnGetRect(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    auto* r = reinterpret_cast<RECT*>(lp);
    if (r) {
        GetClientRect(h, r);
        // One pixel comes off each side: a client area of 100 by 20 gives the rectangle 1, 1, 99,
        // 19.
        InflateRect(r, -1, -1);
    }
    return 0;
}

// WM_CUT
LRESULT OnCut(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    if (st->line) st->line->cut();
    if (st->multi) st->multi->cut();
    if (st->rich) st->rich->cut();
    return 0;
}

// WM_COPY
LRESULT OnCopy(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    if (st->line) st->line->copy();
    if (st->multi) st->multi->copy();
    if (st->rich) st->rich->copy();
    return 0;
}

// WM_PASTE
LRESULT OnPaste(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    if (st->line) st->line->paste();
    if (st->multi) st->multi->paste();
    if (st->rich) st->rich->paste();
    return 0;
}

// EM_SETCHARFORMAT
LRESULT OnSetCharFormat(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    if (!st->rich) return 0;
    auto* cf = reinterpret_cast<CHARFORMAT*>(lp);
    if (!cf) return 0;
    QTextCharFormat f = FormatFrom(*cf);
    // SCF_SELECTION formats the selected text and also the current format, so with nothing
    // selected it takes effect on what is typed next. SCF_ALL changes the text present now, but
    // not the stored default.
    if (wp & SCF_SELECTION) {
        QTextCursor c = st->rich->textCursor();
        if (c.hasSelection())
            c.mergeCharFormat(f);
        st->rich->mergeCurrentCharFormat(f);
    } else if (wp & SCF_ALL) {
        QTextCursor c(st->rich->document());
        c.select(QTextCursor::Document);
        c.mergeCharFormat(f);
    } else {
        // Without a scope flag the format becomes part of the default, which SetWidgetText applies
        // to later texts, and it is merged into the present text and the typing format as well.
        st->defaultFormat.merge(f);
        QTextCursor c(st->rich->document());
        c.select(QTextCursor::Document);
        c.mergeCharFormat(f);
        st->rich->mergeCurrentCharFormat(f);
    }
    return 1;
}

// EM_GETCHARFORMAT
LRESULT OnGetCharFormat(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    if (!st->rich) return 0;
    auto* cf = reinterpret_cast<CHARFORMAT*>(lp);
    if (!cf) return 0;
    QTextCharFormat f = (wp & SCF_SELECTION) ? st->rich->textCursor().charFormat() : st->defaultFormat;
    FormatTo(f, *cf);
    return static_cast<LRESULT>(cf->dwMask);
}

// EM_SETBKGNDCOLOR
LRESULT OnSetBkgndColor(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    if (!st->rich) return 0;
    QPalette pal = st->rich->palette();
    COLORREF old = RGB(pal.color(QPalette::Base).red(), pal.color(QPalette::Base).green(), pal.color(QPalette::Base).blue());
    // A nonzero wParam asks for the system window colour, and lParam is then ignored. The colour
    // returned is read from the palette before it changes.
    pal.setColor(QPalette::Base, wp ? win32::gdi::ColorOf(GetSysColor(COLOR_WINDOW)) : win32::gdi::ColorOf(static_cast<COLORREF>(lp)));
    st->rich->setPalette(pal);
    return old;
}

// EM_SETEVENTMASK
LRESULT OnSetEventMask(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    DWORD old = st->eventMask;
    st->eventMask = static_cast<DWORD>(lp);
    return old;
}

// WM_KEYDOWN
LRESULT OnKeyDown(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    // Claiming the key keeps it from the widget, which would otherwise insert the character itself
    // in addition to the one typed by WM_CHAR. Keys left unhandled go on to the common procedure.
    if (TypedAsChar(st, static_cast<UINT>(wp))) return 0;  // the character message types it
    *handled = false;
    return 0;
}

// EM_SETIMESTATUS
LRESULT OnSetImeStatus(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    if (wp != EMSIS_COMPOSITIONSTRING) return 0;
    LPARAM old = st->imeStatus;
    st->imeStatus = lp;
    return old;
}

// WM_SETFOCUS, WM_KILLFOCUS
LRESULT OnFocusChange(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    // A composition left open is dropped on gaining the focus or taken
    // on losing it, as the edit's input-method status asks.
    if (QInputMethod* im = QGuiApplication::inputMethod()) {
        // Both steps come before DefWindowProc and the notification, so the input method is told
        // to drop or finish its text before the parent hears of the focus change.
        if (msg == WM_SETFOCUS && (st->imeStatus & EIMES_CANCELCOMPSTRINFOCUS)) im->reset();
        if (msg == WM_KILLFOCUS && (st->imeStatus & EIMES_COMPLETECOMPSTRKILLFOCUS) && st->composing) im->commit();
    }
    LRESULT r = DefWindowProc(h, msg, wp, lp);
    NotifyCommand(h, msg == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
    return r;
}

// WM_GETDLGCODE
LRESULT OnGetDlgCode(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // Asking for all keys makes the dialog manager leave Enter to the edit instead of pressing the
    // default button. Only an edit that can hold several lines and has ES_WANTRETURN does so.
    if ((st->multi || st->rich) && (StyleOf(h) & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
    return code;
}

// Sets handled to true up front; the default case, and a handler that wants the message passed on,
// set it back to false. EditLikeProc then ignores the return value and tries CommonProc and
// DefWindowProc, so a handler that returns 0 without touching the flag ends the message.
LRESULT EditMessage(EditState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    *handled = true;
    switch (msg) {
    case WM_SETTEXT: return OnSetText(st, h, msg, wp, lp, handled);
    case WM_GETTEXT:
        return CopyOut(U(ToWindowsText(st, TextOfWidget(st))), reinterpret_cast<char*>(lp), static_cast<int>(wp));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(ToWindowsText(st, TextOfWidget(st)).toUtf8().size());
    case EM_GETSEL: return OnGetSel(st, h, msg, wp, lp, handled);
    case EM_EXGETSEL: return OnExGetSel(st, h, msg, wp, lp, handled);
    case EM_SETSEL: return OnSetSel(st, h, msg, wp, lp, handled);
    case EM_EXSETSEL: return OnExSetSel(st, h, msg, wp, lp, handled);
    case EM_REPLACESEL: ReplaceSel(st, Q(reinterpret_cast<const char*>(lp))); return 0;
    case EM_GETSELTEXT: return OnGetSelText(st, h, msg, wp, lp, handled);
    case EM_LIMITTEXT:
    // EM_LIMITTEXT carries the limit in wParam, EM_EXLIMITTEXT in lParam. Text already in the edit
    // is not shortened; the limit is tested at the next change.
    case EM_EXLIMITTEXT: st->limit = static_cast<size_t>(msg == EM_LIMITTEXT ? wp : static_cast<WPARAM>(lp)); return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(LimitOf(st));
    case EM_GETLINECOUNT: {
        QTextDocument* d = DocOf(st);
        return d ? d->blockCount() : 1;
    }
    case EM_LINEINDEX: return OnLineIndex(st, h, msg, wp, lp, handled);
    case EM_LINEFROMCHAR: return OnLineFromChar(st, h, msg, wp, lp, handled);
    case EM_LINELENGTH: return OnLineLength(st, h, msg, wp, lp, handled);
    case EM_GETLINE: return OnGetLine(st, h, msg, wp, lp, handled);
    case EM_LINESCROLL: return OnLineScroll(st, h, msg, wp, lp, handled);
    case EM_GETFIRSTVISIBLELINE: return OnGetFirstVisibleLine(st, h, msg, wp, lp, handled);
    case EM_SCROLLCARET: return OnScrollCaret(st, h, msg, wp, lp, handled);
    case EM_GETMODIFY:
        if (st->line) return st->line->isModified();
        return DocOf(st) && DocOf(st)->isModified();
    case EM_SETMODIFY: return OnSetModify(st, h, msg, wp, lp, handled);
    case EM_CANUNDO:
        if (st->line) return st->line->isUndoAvailable();
        return DocOf(st) && DocOf(st)->isUndoAvailable();
    case EM_UNDO:
    case WM_UNDO: return OnUndo(st, h, msg, wp, lp, handled);
    case EM_EMPTYUNDOBUFFER: return OnEmptyUndoBuffer(st, h, msg, wp, lp, handled);
    case EM_SETREADONLY: return OnSetReadOnly(st, h, msg, wp, lp, handled);
    case EM_SETPASSWORDCHAR:
        // Only zero or nonzero matters. The character passed in is not stored, and
        // EM_GETPASSWORDCHAR answers '*' for any masked edit.
        if (st->line) st->line->setEchoMode(wp ? QLineEdit::Password : QLineEdit::Normal);
        return 0;
    case EM_GETPASSWORDCHAR: return st->line && st->line->echoMode() == QLineEdit::Password ? '*' : 0;
    case EM_SETMARGINS: return OnSetMargins(st, h, msg, wp, lp, handled);
    case EM_GETRECT: return OnGetRect(st, h, msg, wp, lp, handled);
    case WM_CUT: return OnCut(st, h, msg, wp, lp, handled);
    case WM_COPY: return OnCopy(st, h, msg, wp, lp, handled);
    case WM_PASTE: return OnPaste(st, h, msg, wp, lp, handled);
    case WM_CLEAR:
        ReplaceSel(st, QString());
        return 0;
    case EM_SETCHARFORMAT: return OnSetCharFormat(st, h, msg, wp, lp, handled);
    case EM_GETCHARFORMAT: return OnGetCharFormat(st, h, msg, wp, lp, handled);
    case EM_SETBKGNDCOLOR: return OnSetBkgndColor(st, h, msg, wp, lp, handled);
    case EM_SETEVENTMASK: return OnSetEventMask(st, h, msg, wp, lp, handled);
    case EM_GETEVENTMASK: return st->eventMask;
    case EM_HIDESELECTION: return 0;
    case WM_KEYDOWN: return OnKeyDown(st, h, msg, wp, lp, handled);
    case WM_CHAR: TypeChar(st, static_cast<unsigned>(wp)); return 0;
    case EM_SETIMESTATUS: return OnSetImeStatus(st, h, msg, wp, lp, handled);
    case EM_GETIMESTATUS: return wp == EMSIS_COMPOSITIONSTRING ? st->imeStatus : 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return OnFocusChange(st, h, msg, wp, lp, handled);
    case WM_GETDLGCODE: return OnGetDlgCode(st, h, msg, wp, lp, handled);
    default: *handled = false; return 0;
    }
}

// Printable characters and Backspace are typed by the WM_CHAR that
// TranslateMessage makes of the key, as on Windows, so a subclass's OnChar can
// refuse them; other keys (moves, Delete, shortcuts) stay the widget's.
bool TypedAsChar(EditState* st, UINT vk) {
    // With Ctrl or Alt down the key may be a shortcut such as copy or paste, which the widget
    // handles from the key event itself.
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
    if ((st->line && st->line->isReadOnly()) || (st->multi && st->multi->isReadOnly()) || (st->rich && st->rich->isReadOnly()))
        return false;
    std::string text = PendingKeyText(vk);
    if (text.empty()) return false;
    auto c = static_cast<unsigned char>(text[0]);
    // The first byte decides: 'a' (0x61), Backspace (0x08) and a UTF-8 lead byte such as 0xE4 are
    // typed by WM_CHAR, while Enter (0x0D), Tab (0x09) and Escape (0x1B) are left to the widget.
    return c == 0x08 || (c >= 0x20 && c != 0x7F);
}

// A selection is deleted as a whole, otherwise the one character before the caret goes. The edited
// cursor is a copy and must be set back for the caret to follow.
void Backspace(EditState* st) {
    if (st->line) {
        st->line->backspace();
        return;
    }
    QTextCursor c = CursorOf(st);
    if (c.isNull()) return;
    if (c.hasSelection())
        c.removeSelectedText();
    else
        c.deletePreviousChar();
    SetCursorOf(st, c);
}

// A character message: a byte of UTF-8 text (lead byte first), or a whole
// code point above 0xFF.
void TypeChar(EditState* st, unsigned code) {
    QString text;
    // Only codes above 0xFF are taken as code points. Values from 0x80 to 0xFF are read as UTF-8
    // bytes, so é has to come as C3 and A9 and not as E9. A whole code point also drops any bytes
    // still waiting.
    if (code > 0xFF) {
        st->charBytes.clear();
        char32_t cp = code;
        text = QString::fromUcs4(&cp, 1);
    } else {
        auto b = static_cast<unsigned char>(code);
        if (b == 0x08) {
            st->charBytes.clear();
            Backspace(st);
            return;
        }
        if (b < 0x20 || b == 0x7F) return;  // Enter, Tab, Escape: the widget has them from the key
        int need = Utf8Length(b);
        // A lead byte starts afresh and discards an unfinished character; a trail byte is added to
        // the one begun, or ignored if there is none. For E4, B8, AD the stored length goes 1, 2,
        // 3, and the text is inserted at the third message, when it reaches the length given by
        // E4.
        if (need > 0) st->charBytes.assign(1, static_cast<char>(b));
        else if (!st->charBytes.empty()) st->charBytes.push_back(static_cast<char>(b));
        else return;
        if (static_cast<int>(st->charBytes.size()) < Utf8Length(static_cast<unsigned char>(st->charBytes[0]))) return;
        text = Q(st->charBytes);
        st->charBytes.clear();
    }
    if (st->line) {
        // insert works on a read-only QLineEdit too, since the flag only stops the user's own
        // editing, so the test has to be made here. The insertion raises textChanged, which brings
        // in the limit check.
        if (!st->line->isReadOnly()) st->line->insert(text);
    } else if (st->multi) {
        if (!st->multi->isReadOnly()) st->multi->insertPlainText(text);
    } else if (st->rich) {
        if (!st->rich->isReadOnly()) st->rich->insertPlainText(text);
    }
}

// The lambdas capture the window handle, not the state, and OnTextChanged looks the state up each
// time, so a signal that comes when the state is gone does nothing. With the widget as context
// object, the connection ends with it.
void ConnectText(HWND h, QObject* w) {
    if (auto* l = qobject_cast<QLineEdit*>(w))
        QObject::connect(l, &QLineEdit::textChanged, l, [h](const QString&) { OnTextChanged(h); });
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        QObject::connect(m, &QPlainTextEdit::textChanged, m, [h] { OnTextChanged(h); });
    else if (auto* r = qobject_cast<QTextEdit*>(w))
        QObject::connect(r, &QTextEdit::textChanged, r, [h] { OnTextChanged(h); });
}

void ApplyEditStyle(EditState* st, DWORD style) {
    Qt::Alignment a = Qt::AlignVCenter;
    // The two low bits hold the alignment as a number, not as separate flags: 0 is left, 1 centre
    // and 2 right, so they are compared after masking.
    if ((style & 3) == ES_CENTER) a |= Qt::AlignHCenter;
    else if ((style & 3) == ES_RIGHT) a |= Qt::AlignRight;
    else a |= Qt::AlignLeft;
    if (st->line) {
        st->line->setAlignment(a);
        st->line->setReadOnly(style & ES_READONLY);
        if (style & ES_PASSWORD) st->line->setEchoMode(QLineEdit::Password);
        if (style & ES_NUMBER) {
            // The star lets the text be empty, so the last digit can still be deleted. The
            // validator is a child of the line edit and is deleted with it.
            static const QRegularExpression digits(QStringLiteral("[0-9]*"));
            st->line->setValidator(new QRegularExpressionValidator(digits, st->line));
        }
    }
    if (st->multi) st->multi->setReadOnly(style & ES_READONLY);
    if (st->rich) st->rich->setReadOnly(style & ES_READONLY);
    st->ctlColorMsg = (style & ES_READONLY) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
}

// Window procedure shared by both edit classes. Creation builds the widget and the state; later
// messages go to EditMessage first, then to CommonProc, then to DefWindowProc. Until the state
// exists EditMessage is skipped, as it uses the state without a null test.
LRESULT EditLikeProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, bool rich) {
    // FALSE from WM_NCCREATE makes the creation of the window fail.
    if (msg == WM_NCCREATE && NoWidgetsHere(h, "Edit")) return FALSE;
    auto* st = StateAs<EditState>(h);
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        auto state = std::make_unique<EditState>();
        state->typesFromChars = true;
        EditState* s = state.get();
        s->isRich = rich;
        QWidget* w;
        DWORD style = static_cast<DWORD>(cs->style);
        if (rich) {
            s->rich = new QTextEdit;
            // Pasted or dropped text then comes in without its own formatting, and the look of the
            // text stays under the control of EM_SETCHARFORMAT.
            s->rich->setAcceptRichText(false);
            s->rich->setLineWrapMode((style & ES_AUTOHSCROLL) && !(style & ES_MULTILINE) ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
            s->rich->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            s->rich->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            w = s->rich;
        } else if (style & ES_MULTILINE) {
            s->multi = new MultiWidget;
            // Either horizontal style turns wrapping off here. The rich edit above stops wrapping
            // only with ES_AUTOHSCROLL and without ES_MULTILINE.
            s->multi->setLineWrapMode((style & (WS_HSCROLL | ES_AUTOHSCROLL)) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
            s->multi->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            s->multi->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            w = s->multi;
        } else {
            s->line = new LineWidget;
            s->line->setFrame((style & WS_BORDER) || (cs->dwExStyle & WS_EX_CLIENTEDGE));
            w = s->line;
        }
        w->setFocusPolicy(Qt::StrongFocus);
        ApplyEditStyle(s, style);
        // Ownership moves to the window here; s stays usable as a plain pointer to the same
        // object. The state has to be in place before the text signal is connected, because
        // OnTextChanged finds it through the handle.
        SetState(h, std::move(state));
        AdoptWidget(h, s, w);
        {
            Suppress sup(s);
            SetWidgetText(s, Q(cs->lpszName));
            // Read back from the widget instead of copied from the window name, so that it holds
            // the line breaks as the widget keeps them.
            s->lastGood = TextOfWidget(s);
        }
        // Connected only after the first text is in, so creating an edit with a caption sends the
        // parent no change notification.
        ConnectText(h, w);
        return DefWindowProc(h, msg, wp, lp);
    }
    if (st) {
        bool handled = false;
        LRESULT r = EditMessage(st, h, msg, wp, lp, &handled);
        if (handled) return r;
    }
    LRESULT result = 0;
    if (CommonProc(st, h, msg, wp, lp, &result)) return result;
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace

LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return EditLikeProc(h, msg, wp, lp, false); }
LRESULT CALLBACK RichEditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return EditLikeProc(h, msg, wp, lp, true); }

// ----------------------------------------------------------------------------
// IP address: four numbers 0..255 in one line.

namespace {

struct IpState : ControlState {
    QLineEdit* edit = nullptr;
};

// Packs four parts with the first in the highest byte: 1, 2, 3 and 4 give 0x01020304. A blank part
// counts as 0 in the value but is left out of filled, so "10...1" gives 0x0A000001 with 2 filled.
// On failure neither output is written, so callers set them beforehand.
bool ParseIp(const QString& text, DWORD* out, int* filled) {
    QStringList parts = text.split(QLatin1Char('.'));
    DWORD v = 0;
    int n = 0;
    if (parts.size() != 4) return false;
    for (const QString& p : parts) {
        bool ok = false;
        int x = p.trimmed().isEmpty() ? 0 : p.trimmed().toInt(&ok);
        if (!p.trimmed().isEmpty()) {
            if (!ok || x < 0 || x > 255) return false;
            ++n;
        }
        v = (v << 8) | static_cast<DWORD>(x);
    }
    if (out) *out = v;
    if (filled) *filled = n;
    return true;
}

} // namespace

LRESULT CALLBACK IpAddressProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE && NoWidgetsHere(h, "IP address")) return FALSE;
    auto* st = StateAs<IpState>(h);
    switch (msg) {
    case WM_NCCREATE: {
        auto state = std::make_unique<IpState>();
        IpState* s = state.get();
        s->edit = new LineWidget;
        // A 0 in the mask is a digit that may be left out, so each field takes up to three digits
        // or none, and the dots are fixed. The mask does not check the range: 999 can be typed,
        // and ParseIp refuses it.
        s->edit->setInputMask(QStringLiteral("000.000.000.000;"));
        s->edit->setFocusPolicy(Qt::StrongFocus);
        s->ctlColorMsg = WM_CTLCOLOREDIT;
        SetState(h, std::move(state));
        AdoptWidget(h, s, s->edit);
        // textEdited comes only from the user's edits, not from setText, so setting the address
        // from the program sends no EN_CHANGE.
        QObject::connect(s->edit, &QLineEdit::textEdited, s->edit, [h](const QString&) {
            auto* x = StateAs<IpState>(h);
            if (x && !x->suppress) NotifyCommand(h, EN_CHANGE);
        });
        return DefWindowProc(h, msg, wp, lp);
    }
    case IPM_CLEARADDRESS:
        if (st) {
            Suppress s(st);
            st->edit->clear();
        }
        return 0;
    case IPM_SETADDRESS:
        if (st) {
            Suppress s(st);
            DWORD a = static_cast<DWORD>(lp);
            st->edit->setText(QStringLiteral("%1.%2.%3.%4").arg(FIRST_IPADDRESS(a)).arg(SECOND_IPADDRESS(a)).arg(THIRD_IPADDRESS(a)).arg(FOURTH_IPADDRESS(a)));
        }
        return 0;
    case IPM_GETADDRESS: {
        if (!st) return 0;
        DWORD v = 0;
        int n = 0;
        // Returns the number of fields filled in, 0 to 4. With a field above 255 the count is 0
        // and the address handed out is 0, because ParseIp leaves v untouched when it fails.
        if (!ParseIp(st->edit->text(), &v, &n)) n = 0;
        if (lp) *reinterpret_cast<DWORD*>(lp) = v;
        return n;
    }
    case IPM_ISBLANK: {
        if (!st) return TRUE;
        int n = 0;
        ParseIp(st->edit->text(), nullptr, &n);
        return n == 0;
    }
    case IPM_SETFOCUS:
        SetFocus(h);
        // Each field takes three characters and a dot in the masked text, so field 2 begins at 8.
        // The index is capped at 3, the last field, which begins at 12.
        if (st) st->edit->setCursorPosition(static_cast<int>(std::min<WPARAM>(wp, 3)) * 4);
        return 0;
    case WM_GETTEXT:
        if (st) {
            DWORD v = 0;
            int n = 0;
            ParseIp(st->edit->text(), &v, &n);
            char buf[32] = "";
            // A control with no field filled gives an empty text instead of four zeros. If at
            // least one is filled, the blank ones are written as 0.
            if (n) std::snprintf(buf, sizeof(buf), "%u.%u.%u.%u", FIRST_IPADDRESS(v), SECOND_IPADDRESS(v), THIRD_IPADDRESS(v), FOURTH_IPADDRESS(v));
            return CopyOut(buf, reinterpret_cast<char*>(lp), static_cast<int>(wp));
        }
        break;
    case WM_GETTEXTLENGTH:
        if (st) {
            char buf[32];
            // Asks WM_GETTEXT itself, so that the length matches the text it builds and not the
            // masked text of the widget. The longest address has 15 characters and fits the buffer
            // with its null.
            return IpAddressProc(h, WM_GETTEXT, sizeof(buf), reinterpret_cast<LPARAM>(buf));
        }
        break;
    case WM_SETTEXT:
        if (st) {
            DefWindowProc(h, msg, wp, lp);
            Suppress s(st);
            DWORD v = 0;
            // Text that is not four numbers from 0 to 255 empties the control instead of leaving
            // the old address in place.
            if (ParseIp(Q(reinterpret_cast<const char*>(lp)), &v, nullptr))
                IpAddressProc(h, IPM_SETADDRESS, 0, static_cast<LPARAM>(v));
            else
                st->edit->clear();
            return TRUE;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The default handling runs first, so the parent gets the notification after the focus
        // message has been dealt with.
        LRESULT r = DefWindowProc(h, msg, wp, lp);
        NotifyCommand(h, msg == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
        return r;
    }
    default: break;
    }
    LRESULT result = 0;
    if (CommonProc(st, h, msg, wp, lp, &result)) return result;
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace win32ui::ctrl
