// Update regions kept as one rectangle while they are one, with their bounds
// readable without the window lock; and the record of the areas a peer was
// asked to show again.
#include "core/wndcore.h"

#include <cstdint>
#include <limits>

namespace win32ui {

namespace {

// Bounds that do not fit four 16-bit fields: the reader takes the lock.
constexpr uint64_t kBoundsUnknown = ~uint64_t{0};

bool Fits(int v) { return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max(); }

uint64_t Field(int v) { return static_cast<uint16_t>(static_cast<int16_t>(v)); }

int Unfield(uint64_t word, int shift) { return static_cast<int16_t>(static_cast<uint16_t>(word >> shift)); }

} // namespace

QRegion UpdateRegion::region() const {
    if (!multi_.isEmpty()) return multi_;
    return rect_.isEmpty() ? QRegion() : QRegion(rect_);
}

QRegion UpdateRegion::intersected(const QRect& bounds) const {
    if (!multi_.isEmpty()) return multi_.intersected(bounds);
    const QRect in = rect_ & bounds;
    return in.isEmpty() ? QRegion() : QRegion(in);
}

void UpdateRegion::clear() {
    rect_ = QRect();
    if (!multi_.isEmpty()) multi_ = QRegion();
    store();
}

void UpdateRegion::set(const QRect& r) {
    rect_ = r.isEmpty() ? QRect() : r;
    if (!multi_.isEmpty()) multi_ = QRegion();
    store();
}

void UpdateRegion::add(const QRect& r) {
    if (r.isEmpty()) return;
    if (multi_.isEmpty()) {
        if (rect_.contains(r)) return;
        if (rect_.isEmpty() || r.contains(rect_)) {
            rect_ = r;
        } else {
            multi_ = QRegion(rect_);
            multi_ += r;   // in place when `r` lies below or beside the rectangle
            rect_ = QRect();
            normalize();
        }
    } else {
        multi_ += r;
        normalize();
    }
    store();
}

void UpdateRegion::add(const QRegion& r) {
    if (r.isEmpty()) return;
    if (r.rectCount() == 1) {
        add(r.boundingRect());
        return;
    }
    multi_ = region().united(r);
    rect_ = QRect();
    normalize();
    store();
}

void UpdateRegion::subtract(const QRect& r) {
    if (r.isEmpty() || isEmpty()) return;
    if (multi_.isEmpty()) {
        if (!rect_.intersects(r)) return;
        if (r.contains(rect_)) {
            rect_ = QRect();
        } else {
            multi_ = QRegion(rect_).subtracted(r);
            rect_ = QRect();
            normalize();
        }
    } else {
        multi_ -= r;
        normalize();
    }
    store();
}

void UpdateRegion::normalize() {
    if (multi_.rectCount() == 1) {
        rect_ = multi_.boundingRect();
        multi_ = QRegion();
    }
}

void UpdateRegion::store() {
    const QRect b = boundingRect();
    uint64_t word = 0;
    if (!b.isEmpty()) {
        const int l = b.left(), t = b.top(), r = b.right() + 1, bt = b.bottom() + 1;
        if (Fits(l) && Fits(t) && Fits(r) && Fits(bt))
            word = Field(l) | Field(t) << 16 | Field(r) << 32 | Field(bt) << 48;
        else
            word = kBoundsUnknown;
    }
    bounds_->store(word, std::memory_order_release);
}

bool UpdateRegion::StoredBounds(RECT* out) const { return DecodeBounds(bounds_->load(std::memory_order_acquire), out); }

bool UpdateRegion::DecodeBounds(uint64_t word, RECT* out) {
    if (word == kBoundsUnknown) return false;
    *out = RECT{Unfield(word, 0), Unfield(word, 16), Unfield(word, 32), Unfield(word, 48)};
    return true;
}

void UpdateRegion::KeepBoundsIn(std::atomic<uint64_t>* word) {
    // Under TreeLock, as every change of the region.
    if (word == bounds_) return;
    word->store(bounds_->load(std::memory_order_relaxed), std::memory_order_release);
    bounds_ = word;
}

bool PeerAsked::Covers(const QRect& r) const {
    for (int i = 0; i < count; ++i)
        if (rects[static_cast<size_t>(i)].contains(r)) return true;
    return false;
}

void PeerAsked::Add(const QRect& r) {
    // Rectangles inside the new one say nothing more.
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (!r.contains(rects[static_cast<size_t>(i)])) rects[static_cast<size_t>(kept++)] = rects[static_cast<size_t>(i)];
    count = kept;
    if (count < kMax) {
        rects[static_cast<size_t>(count++)] = r;
        return;
    }
    // Full: the smallest one is forgotten (it is asked for again if it comes).
    int smallest = 0;
    for (int i = 1; i < count; ++i) {
        const QRect& a = rects[static_cast<size_t>(i)];
        const QRect& s = rects[static_cast<size_t>(smallest)];
        if (static_cast<qint64>(a.width()) * a.height() < static_cast<qint64>(s.width()) * s.height()) smallest = i;
    }
    if (static_cast<qint64>(r.width()) * r.height() >
        static_cast<qint64>(rects[static_cast<size_t>(smallest)].width()) * rects[static_cast<size_t>(smallest)].height())
        rects[static_cast<size_t>(smallest)] = r;
}

} // namespace win32ui
