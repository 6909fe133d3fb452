// Track bar (QSlider).
#include "ctrl/ctrl_internal.h"
#include "gdi/dc_backend.h"
#include "win32/gdi_defs.h"
#include "win32/wnddc.h"

#include <QSlider>

namespace win32ui::ctrl {

namespace {

// Runs a QSlider behind a Win32 track bar window and translates both ways. TBM_ messages read or
// change the slider, and the slider's signals go to the parent as WM_HSCROLL or WM_VSCROLL. Qt
// reports what the user did before it reports the new value, so the scroll code waits in the
// window's state until valueChanged sends it. Changes made by message run under Suppress, which
// keeps them from being reported as user input.
struct SliderState : ControlState {
    QSlider* slider = nullptr;
    UINT pending = TB_ENDTRACK;
    bool vertical = false;
};

// The position travels in the high word as 16 bits, so -5 goes out as 0xFFFB and the parent must
// read it back as a signed short.
void SliderScroll(HWND h, UINT code, int pos) {
    auto* st = StateAs<SliderState>(h);
    if (!st) return;
    HWND parent = GetParent(h);
    if (!parent) return;
    SendMessage(parent, st->vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(static_cast<short>(pos))),
                reinterpret_cast<LPARAM>(h));
}

UINT TbCodeOf(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return TB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return TB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return TB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return TB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return TB_TOP;
    case QAbstractSlider::SliderToMaximum: return TB_BOTTOM;
    case QAbstractSlider::SliderMove: return TB_THUMBTRACK;
    default: return TB_ENDTRACK;
    }
}

} // namespace

// ----------------------------------------------------------------------------

LRESULT CALLBACK TrackBarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE && NoWidgetsHere(h, "track bar")) return FALSE;
    auto* st = StateAs<SliderState>(h);
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        auto state = std::make_unique<SliderState>();
        SliderState* s = state.get();
        // The orientation is fixed here from the creation style; SliderScroll later picks the
        // scroll message by it.
        s->vertical = (cs->style & TBS_VERT) != 0;
        auto* sl = new QSlider(s->vertical ? Qt::Vertical : Qt::Horizontal);
        s->slider = sl;
        sl->setRange(0, 100);
        sl->setPageStep(20);
        sl->setSingleStep(1);
        // A vertical QSlider has its minimum at the bottom, while a track bar has it at the top.
        if (s->vertical) sl->setInvertedAppearance(true);
        if (cs->style & TBS_NOTICKS)
            sl->setTickPosition(QSlider::NoTicks);
        else if (cs->style & TBS_BOTH)
            sl->setTickPosition(QSlider::TicksBothSides);
        else
            sl->setTickPosition((cs->style & TBS_TOP) ? QSlider::TicksAbove : QSlider::TicksBelow);
        sl->setTickInterval(1);
        sl->setFocusPolicy(Qt::StrongFocus);
        s->ctlColorMsg = WM_CTLCOLORSTATIC;
        SetState(h, std::move(state));
        AdoptWidget(h, s, sl);
        // actionTriggered comes before valueChanged for the same step, so pending is already right
        // when the value arrives. The lambdas capture the window handle and look the state up
        // anew, since it may be gone.
        QObject::connect(sl, &QAbstractSlider::actionTriggered, sl, [h](int action) {
            if (auto* x = StateAs<SliderState>(h)) x->pending = TbCodeOf(action);
        });
        QObject::connect(sl, &QAbstractSlider::valueChanged, sl, [h](int v) {
            auto* x = StateAs<SliderState>(h);
            if (!x || x->suppress) return;
            UINT code = x->pending;
            SliderScroll(h, code, v);
            // A drag gets its TB_ENDTRACK on release instead. The parent may destroy the window
            // while handling the first message, hence IsWindow.
            if (code != TB_THUMBTRACK && IsWindow(h)) SliderScroll(h, TB_ENDTRACK, v);
        });
        QObject::connect(sl, &QAbstractSlider::sliderReleased, sl, [h] {
            auto* x = StateAs<SliderState>(h);
            if (!x || x->suppress) return;
            int v = x->slider->value();
            SliderScroll(h, TB_THUMBPOSITION, v);
            if (IsWindow(h)) SliderScroll(h, TB_ENDTRACK, v);
        });
        return DefWindowProc(h, msg, wp, lp);
    }
    if (st) {
        QSlider* sl = st->slider;
        switch (msg) {
        case TBM_GETPOS: return sl->value();
        case TBM_SETPOS: {
            // setValue emits valueChanged at once, and the handler returns early while suppress is
            // set.
            Suppress s(st);
            sl->setValue(static_cast<int>(lp));
            return 0;
        }
        case TBM_GETRANGEMIN: return sl->minimum();
        case TBM_GETRANGEMAX: return sl->maximum();
        case TBM_SETRANGE: {
            Suppress s(st);
            // Both ends are sign-extended: words 0xFFF6 and 10 give -10 to 10. A new range can
            // also clamp the value, so it needs Suppress too.
            sl->setRange(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
            return 0;
        }
        case TBM_SETRANGEMIN: {
            Suppress s(st);
            sl->setMinimum(static_cast<int>(lp));
            return 0;
        }
        case TBM_SETRANGEMAX: {
            Suppress s(st);
            sl->setMaximum(static_cast<int>(lp));
            return 0;
        }
        case TBM_SETPAGESIZE: {
            int old = sl->pageStep();
            sl->setPageStep(static_cast<int>(lp));
            return old;
        }
        case TBM_GETPAGESIZE: return sl->pageStep();
        case TBM_SETLINESIZE: {
            int old = sl->singleStep();
            sl->setSingleStep(static_cast<int>(lp));
            return old;
        }
        case TBM_GETLINESIZE: return sl->singleStep();
        // An interval of 0 would let Qt choose the spacing itself, so 0 is raised to 1.
        case TBM_SETTICFREQ: sl->setTickInterval(std::max(1, static_cast<int>(wp))); return 0;
        case TBM_SETTIC: return TRUE;
        case TBM_CLEARTICS: return 0;
        default: break;
        }
    }
    LRESULT result = 0;
    // The state may still be null here, for messages that arrive before WM_NCCREATE.
    if (CommonProc(st, h, msg, wp, lp, &result)) return result;
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace win32ui::ctrl
