// Date-time picker (QDateTimeEdit).
#include "ctrl/ctrl_internal.h"
#include "gdi/dc_backend.h"
#include "win32/gdi_defs.h"
#include "win32/wnddc.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QEvent>

#include <cstdio>
#include <cstring>

namespace win32ui::ctrl {

namespace {

// Runs a date-time picker window on a QDateTimeEdit: WM_NCCREATE builds and adopts the widget,
// later messages read or set it, and the widget's signals come back to the parent as
// notifications. This state ties the two directions together. `none` records "no date" beside the
// widget, which keeps its last date meanwhile, and the inherited `suppress` count keeps changes
// made by messages from being reported as user edits.
struct DateTimeState : ControlState {
    QDateTimeEdit* edit = nullptr;
    bool none = false;
};

// wDayOfWeek is ignored. An impossible date such as 30 February gives an invalid QDateTime, which
// DTM_SETSYSTEMTIME tests for.
QDateTime FromSystemTime(const SYSTEMTIME& s) {
    return QDateTime(QDate(s.wYear, s.wMonth, s.wDay), QTime(s.wHour, s.wMinute, s.wSecond, s.wMilliseconds));
}

SYSTEMTIME ToSystemTime(const QDateTime& dt) {
    SYSTEMTIME s{};
    QDate d = dt.date();
    QTime t = dt.time();
    s.wYear = static_cast<WORD>(d.year());
    s.wMonth = static_cast<WORD>(d.month());
    s.wDay = static_cast<WORD>(d.day());
    // Qt counts Monday 1 to Sunday 7, SYSTEMTIME counts Sunday 0 to Saturday 6: 7 % 7 = 0 for
    // Sunday, and the other days keep their number.
    s.wDayOfWeek = static_cast<WORD>(d.dayOfWeek() % 7);
    s.wHour = static_cast<WORD>(t.hour());
    s.wMinute = static_cast<WORD>(t.minute());
    s.wSecond = static_cast<WORD>(t.second());
    s.wMilliseconds = static_cast<WORD>(t.msec());
    return s;
}

// Windows picture strings map onto Qt's almost unchanged; "tt" is AM/PM and
// single quotes enclose literal text in both.
QString QtFormatOf(const char* fmt) {
    QString f = Q(fmt);
    // For example, "hh:mm tt" becomes "hh:mm AP".
    f.replace(QLatin1String("tt"), QLatin1String("AP"));
    f.replace(QLatin1String("gg"), QString());
    return f;
}

// Tells the picker's parent when its calendar drops down (DTN_DROPDOWN,
// before the calendar is drawn, so the parent may still bound its range).
class CalendarPopupWatch : public QObject {
public:
    CalendarPopupWatch(HWND h, QObject* parent) : QObject(parent), h_(h) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide)
            open_ = false;
        // `open_` limits the parent to one notification per drop-down; the Hide event arms it
        // again.
        if (e->type() == QEvent::Show && !open_) {
            open_ = true;
            if (IsWindow(h_))
                NotifyParentCode(h_, DTN_DROPDOWN);
        }
        // The event always goes on to the popup; the filter only observes.
        return false;
    }

private:
    HWND h_;
    bool open_ = false;
};

} // namespace

// ----------------------------------------------------------------------------

LRESULT CALLBACK DateTimeProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE && NoWidgetsHere(h, "date-time")) return FALSE;
    auto* st = StateAs<DateTimeState>(h);
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        auto state = std::make_unique<DateTimeState>();
        DateTimeState* s = state.get();
        auto* e = new QDateTimeEdit(QDateTime::currentDateTime());
        s->edit = e;
        DWORD style = static_cast<DWORD>(cs->style);
        // DTS_TIMEFORMAT is more than one bit and includes DTS_UPDOWN, so the whole mask is
        // compared; a date picker with just DTS_UPDOWN would otherwise show a time.
        if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT)
            e->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        else if (style & DTS_LONGDATEFORMAT)
            e->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
        else
            e->setDisplayFormat(QStringLiteral("yyyy/M/d"));
        e->setCalendarPopup(!(style & DTS_UPDOWN) && (style & DTS_TIMEFORMAT) != DTS_TIMEFORMAT);
        if (e->calendarPopup())
            if (QCalendarWidget* calendar = e->calendarWidget())
                calendar->window()->installEventFilter(new CalendarPopupWatch(h, e));
        e->setFocusPolicy(Qt::StrongFocus);
        e->setMinimumDateTime(QDateTime(QDate(1601, 1, 1), QTime(0, 0)));
        e->setMaximumDateTime(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
        s->ctlColorMsg = WM_CTLCOLOREDIT;
        // The registry takes ownership here; `s` stays usable because the object itself does not
        // move.
        SetState(h, std::move(state));
        AdoptWidget(h, s, e);
        // Connected after the initial value and range are set, so creation notifies nobody. The
        // state is looked up on each signal because it is deleted at WM_NCDESTROY and a captured
        // pointer could dangle.
        QObject::connect(e, &QDateTimeEdit::dateTimeChanged, e, [h](const QDateTime& dt) {
            auto* x = StateAs<DateTimeState>(h);
            if (!x || x->suppress) return;
            // Cleared before the parent hears of the change, so a DTM_GETSYSTEMTIME sent from its
            // handler already gets the date.
            x->none = false;
            NMDATETIMECHANGE nm{};
            nm.dwFlags = GDT_VALID;
            nm.st = ToSystemTime(dt);
            NotifyParent(h, &nm.nmhdr, DTN_DATETIMECHANGE);
        });
        return DefWindowProc(h, msg, wp, lp);
    }
    if (st) {
        QDateTimeEdit* e = st->edit;
        switch (msg) {
        case DTM_GETSYSTEMTIME: {
            if (st->none) return GDT_NONE;
            auto* out = reinterpret_cast<SYSTEMTIME*>(lp);
            if (!out) return GDT_ERROR;
            *out = ToSystemTime(e->dateTime());
            return GDT_VALID;
        }
        case DTM_SETSYSTEMTIME: {
            // setDateTime emits dateTimeChanged before it returns; the guard makes the handler
            // above ignore it, on every return path.
            Suppress s(st);
            if (wp == GDT_NONE) {
                if (!(StyleOf(h) & DTS_SHOWNONE)) return FALSE;
                st->none = true;
                return TRUE;
            }
            auto* in = reinterpret_cast<const SYSTEMTIME*>(lp);
            if (!in) return FALSE;
            QDateTime dt = FromSystemTime(*in);
            // A rejected date leaves both the widget and `none` as they were.
            if (!dt.isValid()) return FALSE;
            // Needed here because the suppressed signal handler returns before it would clear the
            // flag.
            st->none = false;
            e->setDateTime(dt);
            return TRUE;
        }
        case DTM_SETRANGE: {
            auto* r = reinterpret_cast<const SYSTEMTIME*>(lp);
            if (!r) return FALSE;
            // A new bound can push the current date into range, which emits dateTimeChanged; that
            // must not reach the parent as a user's choice.
            Suppress s(st);
            // r[0] is the minimum and r[1] the maximum; a bound whose flag is missing from wParam
            // is not read.
            if (wp & GDTR_MIN) e->setMinimumDateTime(FromSystemTime(r[0]));
            if (wp & GDTR_MAX) e->setMaximumDateTime(FromSystemTime(r[1]));
            return TRUE;
        }
        case DTM_GETRANGE: {
            auto* r = reinterpret_cast<SYSTEMTIME*>(lp);
            if (!r) return 0;
            r[0] = ToSystemTime(e->minimumDateTime());
            r[1] = ToSystemTime(e->maximumDateTime());
            // Both flags are reported even if the parent set no range, since creation gives the
            // widget both bounds.
            return GDTR_MIN | GDTR_MAX;
        }
        case DTM_SETFORMAT: {
            const char* f = reinterpret_cast<const char*>(lp);
            if (f && *f) e->setDisplayFormat(QtFormatOf(f));
            return TRUE;
        }
        case WM_GETTEXT: return CopyOut(st->none ? std::string() : U(e->text()), reinterpret_cast<char*>(lp), static_cast<int>(wp));
        // Counts UTF-8 bytes, not characters, to match what WM_GETTEXT copies: "2024年5月1日" has 9
        // characters but gives 15.
        case WM_GETTEXTLENGTH: return st->none ? 0 : static_cast<LRESULT>(U(e->text()).size());
        default: break;
        }
    }
    LRESULT result = 0;
    if (CommonProc(st, h, msg, wp, lp, &result)) return result;
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace win32ui::ctrl
