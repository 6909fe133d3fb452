// Progress bar (QProgressBar).
#include "ctrl/ctrl_internal.h"
#include "gdi/dc_backend.h"
#include "win32/gdi_defs.h"
#include "win32/wnddc.h"

#include <QProgressBar>

namespace win32ui::ctrl {

namespace {

// Runs the progress bar window class on top of a QProgressBar. WM_NCCREATE builds the widget and
// its state, and the PBM_ messages then read and change the widget, which itself holds the range
// and position; the step is kept in the state. Messages not answered here go to CommonProc and
// then to DefWindowProc.
struct ProgressState : ControlState {
    QProgressBar* bar = nullptr;
    int step = 10;
};

} // namespace

// ----------------------------------------------------------------------------

LRESULT CALLBACK ProgressProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE && NoWidgetsHere(h, "progress")) return FALSE;
    auto* st = StateAs<ProgressState>(h);
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        auto state = std::make_unique<ProgressState>();
        // Taken before the move below, which leaves state empty.
        ProgressState* s = state.get();
        s->bar = new QProgressBar;
        s->bar->setRange(0, 100);
        s->bar->setValue(0);
        s->bar->setTextVisible(false);
        s->bar->setOrientation((cs->style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        SetState(h, std::move(state));
        AdoptWidget(h, s, s->bar);
        return DefWindowProc(h, msg, wp, lp);
    }
    if (st) {
        QProgressBar* b = st->bar;
        switch (msg) {
        case PBM_SETRANGE:
        case PBM_SETRANGE32: {
            // Minimum in the low word, maximum in the high word: 0 to 100 gives 0x00640000. Limits
            // wider than 16 bits are cut.
            LRESULT old = MAKELONG(b->minimum(), b->maximum());
            // PBM_SETRANGE packs two unsigned 16-bit limits into lp, while PBM_SETRANGE32 passes
            // full integers in wp and lp.
            int lo = msg == PBM_SETRANGE ? static_cast<int>(LOWORD(lp)) : static_cast<int>(wp);
            int hi = msg == PBM_SETRANGE ? static_cast<int>(HIWORD(lp)) : static_cast<int>(lp);
            // A reversed range collapses onto its lower limit: 50 and 20 give 50 to 50.
            b->setRange(lo, std::max(lo, hi));
            return old;
        }
        case PBM_GETRANGE: {
            if (auto* r = reinterpret_cast<PBRANGE*>(lp)) {
                r->iLow = b->minimum();
                r->iHigh = b->maximum();
            }
            return wp ? b->minimum() : b->maximum();
        }
        case PBM_SETPOS: {
            // Qt can hold a value below the minimum after a reset, which is reported as the
            // minimum.
            int old = b->value() < b->minimum() ? b->minimum() : b->value();
            b->setValue(std::clamp(static_cast<int>(wp), b->minimum(), b->maximum()));
            return old;
        }
        case PBM_DELTAPOS: {
            int old = b->value();
            b->setValue(std::clamp(old + static_cast<int>(wp), b->minimum(), b->maximum()));
            return old;
        }
        case PBM_GETPOS: return b->value() < b->minimum() ? b->minimum() : b->value();
        case PBM_SETSTEP: {
            int old = st->step;
            st->step = static_cast<int>(wp);
            return old;
        }
        case PBM_STEPIT: {
            int old = b->value();
            int next = old + st->step;
            // Passing the maximum wraps round: 95 plus 10 in 0 to 100 gives 5, while reaching
            // exactly 100 stays. The lower bound of 1 avoids a division by zero for an empty
            // range.
            if (next > b->maximum()) next = b->minimum() + (next - b->maximum()) % std::max(1, b->maximum() - b->minimum());
            b->setValue(next);
            return old;
        }
        case PBM_SETBARCOLOR:
        case PBM_SETBKCOLOR: {
            // Changing a copy of the palette keeps its other colours.
            QPalette pal = b->palette();
            pal.setColor(msg == PBM_SETBARCOLOR ? QPalette::Highlight : QPalette::Base, win32::gdi::ColorOf(static_cast<COLORREF>(lp)));
            b->setPalette(pal);
            return 0xFF000000;  // CLR_DEFAULT
        }
        default: break;
        }
    }
    LRESULT result = 0;
    if (CommonProc(st, h, msg, wp, lp, &result)) return result;
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace win32ui::ctrl
