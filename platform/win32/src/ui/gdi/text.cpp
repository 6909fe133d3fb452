// Text output and measurement: TextOut, ExtTextOut, DrawText, extents and
// metrics.
//
// Text is shaped once per (font, string) into glyph runs kept in a bounded
// per-thread LRU cache; drawing a cached string is a glyph-run blit. Plain
// ASCII drawn into image pixels skips the cache: its glyphs come from a table
// of the face's first font.
// Shaping maps each character to the first font of the face's family chain
// that has it (Latin face, then the edition's CJK face), which is all that the
// program's scripts (Latin, digits, Chinese) need; strings with characters
// none of them has go through Qt's full text layout instead.
#include "gdi/gdi_internal.h"
#include "win32/wndtest.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>

namespace win32::gdi {
namespace {

thread_local HWND t_paintingWindow = nullptr;

// The text recorder of the tests (win32/wndtest.h): set rarely, looked at
// by every text drawn, so whether there is one is a flag read without a lock.
std::atomic<bool> g_recording{false};
std::mutex& RecorderLock() {
    static std::mutex m;
    return m;
}
win32ui::TextRecorder& Recorder() {
    static win32ui::TextRecorder r;
    return r;
}

} // namespace

HWND SwapPaintingWindow(HWND hwnd) {
    const HWND before = t_paintingWindow;
    t_paintingWindow = hwnd;
    return before;
}

namespace detail {
namespace {

// Hands a text drawn to the recorder when one is set.
inline void RecordText(std::string_view text, int left, int top, int width, int height, const RECT* cell, bool bounded,
                       bool ellipsis) {
    if (!g_recording.load(std::memory_order_relaxed)) [[likely]]
        return;
    win32ui::DrawnText d;
    d.window = t_paintingWindow;
    d.text.assign(text);
    d.extent = RECT{left, top, left + width, top + height};
    if (cell) {
        d.cell = *cell;
        d.bounded = bounded;
    }
    d.ellipsis = ellipsis;
    std::lock_guard lk(RecorderLock());
    if (Recorder()) Recorder()(d);
}

} // namespace
} // namespace detail
} // namespace win32::gdi

void win32ui::SetTextRecorder(TextRecorder recorder) {
    using namespace win32::gdi;
    std::lock_guard lk(RecorderLock());
    Recorder() = std::move(recorder);
    g_recording.store(static_cast<bool>(Recorder()), std::memory_order_relaxed);
}

namespace win32::gdi::detail {
namespace {

// One glyph of shaped text: the font of the face's chain that has it, the
// glyph and its pen position (whole pixels from the start of the text).
struct GlyphRef {
    std::uint32_t glyph;
    std::int32_t font;
    std::int32_t x;
};

struct Shaped {
    QList<QGlyphRun> runs;       // positions relative to (0, baseline)
    std::vector<GlyphRef> glyphs;   // the same glyphs for the direct blitter
    bool direct = false;         // `glyphs` is usable (shaped by the font chain)
    double width = 0;
    std::vector<float> charX;    // x at each character boundary (characters + 1 values)
    std::vector<int> charByte;   // byte offset of each character (characters + 1 values)
};

struct KeyView {
    std::uint64_t font;
    std::string_view text;
};
struct Key {
    std::uint64_t font;
    std::string text;
};
struct KeyHash {
    using is_transparent = void;
    size_t operator()(const KeyView& k) const noexcept {
        return std::hash<std::string_view>()(k.text) ^ (k.font * 0x9E3779B97F4A7C15ull);
    }
    size_t operator()(const Key& k) const noexcept { return (*this)(KeyView{k.font, k.text}); }
};
struct KeyEq {
    using is_transparent = void;
    bool operator()(const KeyView& a, const KeyView& b) const noexcept { return a.font == b.font && a.text == b.text; }
    bool operator()(const Key& a, const Key& b) const noexcept { return a.font == b.font && a.text == b.text; }
    bool operator()(const Key& a, const KeyView& b) const noexcept { return a.font == b.font && a.text == b.text; }
    bool operator()(const KeyView& a, const Key& b) const noexcept { return a.font == b.font && a.text == b.text; }
};

// Coverage mask of a glyph, rendered once by Qt's rasteriser.
struct GlyphMask {
    int left = 0, top = 0, w = 0, h = 0;   // relative to the pen position on the baseline
    std::vector<std::uint8_t> alpha;
};

// The fonts of a face's family chain, loaded as far as the text drawn so far
// needed them: the first family at once, each further one when a character
// none of the loaded fonts has asks for it (opening a face of a large CJK
// collection takes milliseconds, and the fallbacks are seldom needed).
struct FontChain {
    std::vector<QRawFont> fonts;
    QFont base;
    QStringList families;
    qsizetype next = 1;   // the next family of `families` to load

    // Loads the next family that gives a font; false when none is left.
    bool loadNext() {
        while (next < families.size()) {
            QFont f(base);
            f.setFamilies({families[next++]});
            QRawFont r = QRawFont::fromFont(f);
            if (r.isValid()) {
                fonts.push_back(r);
                return true;
            }
        }
        return false;
    }
    // The first font of the chain that has `c`; -1 when none has.
    int find(uint c) {
        for (size_t k = 0; k < fonts.size(); ++k)
            if (fonts[k].supportsCharacter(c)) return static_cast<int>(k);
        while (loadNext())
            if (fonts.back().supportsCharacter(c)) return static_cast<int>(fonts.size() - 1);
        return -1;
    }
    // Glyphs and advances of the printable ASCII characters in the first
    // font, looked up once: most of what a grid or a chart writes is plain
    // ASCII (prices, volumes, times, codes), and shaping such a string is
    // then a table walk. False when the first font lacks one of them.
    struct AsciiGlyph {
        quint32 glyph = 0;
        qreal advance = 0;
        bool measured = false;   // `advance` is known
    };
    static constexpr int kAsciiFirst = 0x20, kAsciiCount = 0x7F - 0x20;
    bool asciiReady() {
        if (asciiState == 0) {
            asciiState = -1;
            if (fonts.empty()) return false;
            const QRawFont& raw = fonts.front();
            QChar chars[kAsciiCount];
            for (int i = 0; i < kAsciiCount; ++i) {
                chars[i] = QChar(kAsciiFirst + i);
                if (!raw.supportsCharacter(chars[i])) return false;
            }
            quint32 glyphs[kAsciiCount];
            int count = kAsciiCount;
            if (!raw.glyphIndexesForChars(chars, kAsciiCount, glyphs, &count) || count != kAsciiCount) return false;
            for (int i = 0; i < kAsciiCount; ++i) ascii[static_cast<size_t>(i)] = {glyphs[i], 0, false};
            // The advances are measured as the characters are first met (a
            // glyph's advance is the same measured alone or among others;
            // each one loads its glyph, and a face meets a few dozen of the
            // 95). The space is measured now: the font gives advances.
            if (!measure(ascii[0])) return false;
            asciiState = 1;
        }
        return asciiState > 0;
    }
    // The advance of character `c` of the table.
    qreal asciiAdvance(char c) {
        AsciiGlyph& g = ascii[static_cast<size_t>(static_cast<unsigned char>(c) - kAsciiFirst)];
        if (!g.measured) measure(g);
        return g.advance;
    }
    std::array<AsciiGlyph, kAsciiCount> ascii{};
    int asciiState = 0;   // 0 not looked up, 1 ready, -1 not usable
    bool measure(AsciiGlyph& g) {
        QPointF adv;
        if (!fonts.front().advancesForGlyphIndexes(&g.glyph, &adv, 1, QRawFont::SeparateAdvances)) return false;
        g.advance = adv.x();
        g.measured = true;
        return true;
    }
    // Masks of the table's glyphs, rendered when first drawn.
    std::array<std::unique_ptr<GlyphMask>, kAsciiCount> asciiMasks;
    static bool isAscii(std::string_view text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
            return c >= kAsciiFirst && c < kAsciiFirst + kAsciiCount;
        });
    }
    // Width of plain ASCII text: the advances summed as shaping sums them.
    double asciiWidth(std::string_view text) {
        double x = 0;
        for (char c : text) x += asciiAdvance(c);
        return x;
    }

    // The k-th font (loading the chain up to it).
    const QRawFont& at(size_t k) {
        while (fonts.size() <= k && loadNext()) {}
        return k < fonts.size() ? fonts[k] : fonts.front();
    }
};

constexpr size_t kCacheEntries = 8192;
constexpr size_t kChainEntries = 256;

class TextCache {
public:
    const Shaped& get(FontData& font, std::string_view text) {
        auto it = map_.find(KeyView{font.id, text});
        if (it != map_.end()) {
            if (it->second != lru_.begin()) lru_.splice(lru_.begin(), lru_, it->second);
            return it->second->second;
        }
        if (lru_.size() >= kCacheEntries) {
            map_.erase(lru_.back().first);
            lru_.pop_back();
        }
        lru_.emplace_front(Key{font.id, std::string(text)}, shape(font, text));
        map_.emplace(lru_.front().first, lru_.begin());
        return lru_.front().second;
    }

    using Mask = GlyphMask;
    const Mask& mask(FontData& font, const GlyphRef& g) {
        std::uint64_t key = (font.id << 36) ^ (static_cast<std::uint64_t>(g.font) << 32) ^ g.glyph;
        auto it = masks_.find(key);
        if (it != masks_.end()) return it->second;
        if (masks_.size() >= 32768) masks_.clear();
        return masks_.emplace(key, renderMask(chain(font).at(static_cast<size_t>(g.font)), g.glyph)).first->second;
    }

    // The chain of a face when plain ASCII text can be measured and drawn
    // from its glyph table without shaping it; nullptr when it cannot.
    FontChain* asciiChain(FontData& font, std::string_view text) {
        if (!FontChain::isAscii(text)) return nullptr;
        FontChain& ch = chain(font);
        return ch.asciiReady() ? &ch : nullptr;
    }
    // The mask of the table's glyph of character `c` (the same rendering as
    // `mask` gives the glyph of the chain's first font).
    const Mask& asciiMask(FontChain& ch, char c) {
        const size_t i = static_cast<size_t>(static_cast<unsigned char>(c) - FontChain::kAsciiFirst);
        std::unique_ptr<GlyphMask>& m = ch.asciiMasks[i];
        if (!m) m = std::make_unique<GlyphMask>(renderMask(ch.fonts.front(), ch.ascii[i].glyph));
        return *m;
    }

private:
    using Entry = std::pair<Key, Shaped>;
    std::unordered_map<std::uint64_t, Mask> masks_;

    static Mask renderMask(const QRawFont& raw, std::uint32_t glyph) {
        Mask m;
        QRectF br = raw.boundingRect(glyph);
        int pad = 3;
        int ox = pad - static_cast<int>(std::floor(br.left()));
        int oy = pad - static_cast<int>(std::floor(br.top()));
        int w = static_cast<int>(std::ceil(br.width())) + 2 * pad + 1;
        int h = static_cast<int>(std::ceil(br.height())) + 2 * pad + 1;
        if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return m;
        QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
        img.fill(0);
        {
            QPainter p(&img);
            p.setPen(Qt::white);
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes({glyph});
            run.setPositions({QPointF(0, 0)});
            p.drawGlyphRun(QPointF(ox, oy), run);
        }
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x)
                if (qAlpha(line[x])) { x0 = std::min(x0, x); x1 = std::max(x1, x); y0 = std::min(y0, y); y1 = std::max(y1, y); }
        }
        if (x1 < 0) return m;   // blank glyph (space)
        m.left = x0 - ox;
        m.top = y0 - oy;
        m.w = x1 - x0 + 1;
        m.h = y1 - y0 + 1;
        m.alpha.resize(static_cast<size_t>(m.w * m.h));
        for (int y = 0; y < m.h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y0 + y));
            for (int x = 0; x < m.w; ++x) m.alpha[static_cast<size_t>(y * m.w + x)] = static_cast<std::uint8_t>(qAlpha(line[x0 + x]));
        }
        return m;
    }
    std::list<Entry> lru_;
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash, KeyEq> map_;
    std::unordered_map<std::uint64_t, FontChain> chains_;

    FontChain& chain(FontData& font) {
        if (lastChain_ && lastChainId_ == font.id) return *lastChain_;
        auto it = chains_.find(font.id);
        if (it != chains_.end()) {
            lastChainId_ = font.id;
            lastChain_ = &it->second;
            return it->second;
        }
        if (chains_.size() >= kChainEntries) chains_.clear();
        FontChain c;
        const QFont& qf = font.qfont();
        c.fonts.push_back(QRawFont::fromFont(qf));
        c.base = qf;
        c.families = qf.families();
        FontChain& made = chains_.emplace(font.id, std::move(c)).first->second;
        lastChainId_ = font.id;
        lastChain_ = &made;
        return made;
    }
    std::uint64_t lastChainId_ = 0;
    FontChain* lastChain_ = nullptr;   // the chain looked up last (unordered_map nodes stay put)

    Shaped shape(FontData& font, std::string_view text);
    Shaped shapeAscii(FontData& font, FontChain& ch, std::string_view text);
    Shaped shapeWithLayout(FontData& font, const QString& s, std::string_view text);
};

TextCache& cache() {
    thread_local TextCache c;
    return c;
}

// UTF-8 byte offsets of the code points of `text`, as QString walks them.
void byteOffsets(std::string_view text, std::vector<int>& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        out.push_back(static_cast<int>(i));
        auto c = static_cast<unsigned char>(text[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + len > text.size()) len = 1;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) { len = k; break; }
        i += len;
    }
    out.push_back(static_cast<int>(text.size()));
}

// A run of glyphs of one font at their positions, underlined and struck
// out as the face is.
QGlyphRun GlyphRunOf(const QRawFont& raw, const QList<quint32>& glyphs, const QList<QPointF>& pos, const QFont& qf) {
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(pos);
    run.setUnderline(qf.underline());
    run.setStrikeOut(qf.strikeOut());
    return run;
}

Shaped TextCache::shapeAscii(FontData& font, FontChain& ch, std::string_view text) {
    // The same glyphs, advances and positions as the general path gives a
    // run of the first font, without converting the text.
    Shaped out;
    const size_t n = text.size();
    out.charByte.resize(n + 1);
    out.charX.resize(n + 1);
    out.glyphs.reserve(n);
    QList<quint32> glyphs(static_cast<qsizetype>(n));
    QList<QPointF> pos(static_cast<qsizetype>(n));
    double x = 0;
    for (size_t i = 0; i < n; ++i) {
        const FontChain::AsciiGlyph& g =
            ch.ascii[static_cast<size_t>(static_cast<unsigned char>(text[i]) - FontChain::kAsciiFirst)];
        out.charByte[i] = static_cast<int>(i);
        glyphs[static_cast<qsizetype>(i)] = g.glyph;
        pos[static_cast<qsizetype>(i)] = QPointF(x, 0);
        out.glyphs.push_back(GlyphRef{g.glyph, 0, static_cast<std::int32_t>(std::lround(x))});
        x += ch.asciiAdvance(text[i]);
        out.charX[i + 1] = static_cast<float>(x);
    }
    out.charByte[n] = static_cast<int>(n);
    out.runs.push_back(GlyphRunOf(ch.fonts.front(), glyphs, pos, font.qfont()));
    out.width = x;
    out.direct = true;
    return out;
}

Shaped TextCache::shape(FontData& font, std::string_view text) {
    FontChain& ch = chain(font);
    if (FontChain::isAscii(text) && ch.asciiReady()) return shapeAscii(font, ch, text);
    Shaped out;
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    std::vector<int> bytes;
    byteOffsets(text, bytes);
    // Code points of the QString (invalid UTF-8 bytes become U+FFFD one by one).
    std::vector<char32_t> cps;
    std::vector<int> cpIndex;   // QChar index of each code point
    for (qsizetype i = 0; i < s.size();) {
        char32_t c = s[i].unicode();
        int len = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s[i], s[i + 1]);
            len = 2;
        }
        cps.push_back(c);
        cpIndex.push_back(static_cast<int>(i));
        i += len;
    }
    if (cps.size() + 1 != bytes.size() || ch.fonts.empty()) return shapeWithLayout(font, s, text);
    // Font of each code point; control characters take no room.
    std::vector<int> which(cps.size());
    for (size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] < 0x20 || cps[i] == 0x7F) { which[i] = -1; continue; }
        const int f = ch.find(static_cast<uint>(cps[i]));
        if (f < 0) return shapeWithLayout(font, s, text);
        which[i] = f;
    }
    out.charByte = bytes;
    out.charX.assign(cps.size() + 1, 0.f);
    const QFont& qf = font.qfont();
    double x = 0;
    size_t i = 0;
    while (i < cps.size()) {
        if (which[i] < 0) {
            out.charX[i + 1] = static_cast<float>(x);
            ++i;
            continue;
        }
        size_t j = i;
        while (j < cps.size() && which[j] == which[i]) ++j;
        const QRawFont& raw = ch.fonts[static_cast<size_t>(which[i])];
        int qBegin = cpIndex[i];
        int qEnd = j < cps.size() ? cpIndex[j] : static_cast<int>(s.size());
        int n = qEnd - qBegin;
        QList<quint32> glyphs(n);
        int numGlyphs = n;
        raw.glyphIndexesForChars(s.constData() + qBegin, n, glyphs.data(), &numGlyphs);
        glyphs.resize(numGlyphs);
        QList<QPointF> adv(numGlyphs);
        raw.advancesForGlyphIndexes(glyphs.constData(), adv.data(), numGlyphs, QRawFont::SeparateAdvances);
        QList<QPointF> pos(numGlyphs);
        for (int g = 0; g < numGlyphs; ++g) {
            pos[g] = QPointF(x, 0);
            x += adv[g].x();
            if (i + static_cast<size_t>(g) < cps.size()) out.charX[i + static_cast<size_t>(g) + 1] = static_cast<float>(x);
        }
        for (size_t k = i + static_cast<size_t>(numGlyphs); k < j; ++k) out.charX[k + 1] = static_cast<float>(x);
        for (int g = 0; g < numGlyphs; ++g)
            out.glyphs.push_back(GlyphRef{glyphs[g], which[i], static_cast<std::int32_t>(std::lround(pos[g].x()))});
        out.runs.push_back(GlyphRunOf(raw, glyphs, pos, qf));
        i = j;
    }
    out.width = x;
    out.direct = true;
    return out;
}

Shaped TextCache::shapeWithLayout(FontData& font, const QString& s, std::string_view text) {
    Shaped out;
    QTextLayout layout(s, font.qfont());
    QTextOption opt;
    opt.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(opt);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setLineWidth(1e7);
    layout.endLayout();
    if (!line.isValid()) return out;
    double ascent = line.ascent();
    for (QGlyphRun run : line.glyphRuns()) {
        QList<QPointF> pos = run.positions();
        for (QPointF& p : pos) p.ry() -= ascent;
        run.setPositions(pos);
        out.runs.push_back(run);
    }
    out.width = line.naturalTextWidth();
    std::vector<int> bytes;
    byteOffsets(text, bytes);
    out.charByte = bytes;
    out.charX.assign(bytes.size(), 0.f);
    int q = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        // Advance in the QString by the code point's UTF-16 length.
        char32_t c = q < s.size() ? s[q].unicode() : 0;
        q += (QChar::isHighSurrogate(c) && q + 1 < s.size()) ? 2 : 1;
        out.charX[i + 1] = static_cast<float>(line.cursorToX(std::min<int>(q, static_cast<int>(s.size()))));
    }
    return out;
}

struct TextCtx {
    DcImpl* dc;
    FontData* font;
    const TEXTMETRIC* tm;
};

bool textCtx(HDC hdc, TextCtx& t) {
    t.dc = GetDc(hdc);
    if (!t.dc || !t.dc->st.font) return false;
    t.font = t.dc->st.font.get();
    t.tm = &t.font->metrics();
    return true;
}

int widthOf(const Shaped& s) { return static_cast<int>(std::lround(s.width)); }

// Width of text in whole pixels; plain ASCII is measured from the glyph
// table without a cache entry (a grid paging through many rows writes mostly
// strings it has not shown yet, and the table walk is cheaper than looking
// the string up).
int textWidth(FontData& font, std::string_view text) {
    if (FontChain* ascii = cache().asciiChain(font, text)) return static_cast<int>(std::lround(ascii->asciiWidth(text)));
    return widthOf(cache().get(font, text));
}

// Draws shaped text with its left end at logical x and its baseline at logical
// y, in the DC's text colour; `clip` (logical) limits it when given.
// d * (255 - a) / 255 + c * a / 255 per channel, red and blue together.
inline std::uint32_t blend(std::uint32_t d, std::uint32_t c, std::uint32_t a) {
    std::uint32_t na = 255 - a;
    std::uint32_t rb = (c & 0xFF00FFu) * a + (d & 0xFF00FFu) * na;
    rb = ((rb + 0x800080u + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    std::uint32_t g = (c & 0x00FF00u) * a + (d & 0x00FF00u) * na;
    g = ((g + 0x008000u + ((g >> 8) & 0x00FF00u)) >> 8) & 0x00FF00u;
    return 0xFF000000u | rb | g;
}

// `blend` over runs of four pixels (SSE2, the same arithmetic per channel:
// (t + 128 + (t >> 8)) >> 8 with t = c * a + d * (255 - a)); pixels under a
// zero coverage stay as they are. A last run shorter than four takes the
// pixels after it along unchanged when the line has `room` for them.
// Returns how many of the `count` pixels it did.
inline int blend4(std::uint32_t* line, const std::uint8_t* a, int count, int room, std::uint32_t color) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i c16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
    const __m128i k255 = _mm_set1_epi16(255), k128 = _mm_set1_epi16(128);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const auto mix = [&](__m128i d, __m128i al) {
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(c16, al), _mm_mullo_epi16(d, _mm_sub_epi16(k255, al)));
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, k128), _mm_srli_epi16(t, 8)), 8);
    };
    int done = 0;
    for (; done < count && done + 4 <= room; done += 4) {
        std::uint32_t a4 = 0;
        if (done + 4 <= count)
            std::memcpy(&a4, a + done, 4);
        else
            for (int k = 0; done + k < count; ++k) a4 |= static_cast<std::uint32_t>(a[done + k]) << (8 * k);
        if (a4 == 0) continue;
        __m128i* at = reinterpret_cast<__m128i*>(line + done);
        const __m128i d = _mm_loadu_si128(at);
        __m128i av = _mm_cvtsi32_si128(static_cast<int>(a4));
        av = _mm_unpacklo_epi8(av, av);
        av = _mm_unpacklo_epi16(av, av);   // each coverage in the four bytes of its pixel
        const __m128i lo = mix(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(av, zero));
        const __m128i hi = mix(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(av, zero));
        const __m128i out = _mm_or_si128(_mm_packus_epi16(lo, hi), opaque);
        const __m128i keep = _mm_cmpeq_epi32(av, zero);
        _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, out)));
    }
    return std::min(done, count);
#else
    (void)line;
    (void)a;
    (void)count;
    (void)room;
    (void)color;
    return 0;
#endif
}

// Blits glyph masks straight into the surface pixels (image surfaces with a
// pixel mapping): no painter state, one blend loop per glyph. `glyphs(put)`
// calls put(mask, pen x) for each glyph, the pen x relative to `x`.
template <class Glyphs> void blitMasks(DcImpl* dc, int x, int baseline, const QRect* clip, Glyphs&& glyphs) {
    Surface* s = dc->surface;
    QRgb color = dc->devColor(dc->st.textColor);
    bool mono = dc->mono();
    const QRegion& region = dc->clipRegion();
    QRect textClip;
    if (clip) textClip = dc->toDeviceRect(clip->left(), clip->top(), clip->right() + 1, clip->bottom() + 1);
    int ox = x + dc->ox, oy = baseline + dc->oy;
    std::uint8_t* base = s->bits();
    const qsizetype bpl = s->image->bytesPerLine();
    const int width = s->image->width();
    auto blitRect = [&](const GlyphMask& m, int gx, int gy, const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* line = reinterpret_cast<std::uint32_t*>(base + y * bpl);
            const std::uint8_t* a = m.alpha.data() + static_cast<size_t>((y - gy) * m.w + (r.left() - gx));
            int i = r.left();
            if (!mono) {
                const int n = blend4(line + i, a, r.right() + 1 - i, width - i, color);
                i += n;
                a += n;
            }
            for (; i <= r.right(); ++i, ++a) {
                unsigned av = *a;
                if (!av) continue;
                if (mono) { if (av >= 128) line[i] = color; continue; }
                line[i] = av == 255 ? color : blend(line[i], color, av);
            }
        }
    };
    bool simple = region.rectCount() <= 1;
    QRect single = region.boundingRect();
    if (clip) single &= textClip;
    glyphs([&](const GlyphMask& m, int penX) {
        if (m.w == 0) return;
        int gx = ox + penX + m.left, gy = oy + m.top;
        QRect gr(gx, gy, m.w, m.h);
        if (simple) {
            QRect r = gr & single;
            if (!r.isEmpty()) blitRect(m, gx, gy, r);
        } else {
            for (const QRect& c : region) {
                QRect r = gr & c;
                if (clip) r &= textClip;
                if (!r.isEmpty()) blitRect(m, gx, gy, r);
            }
        }
    });
}

void blitGlyphs(DcImpl* dc, FontData* font, const Shaped& sh, int x, int baseline, const QRect* clip) {
    TextCache& tc = cache();
    blitMasks(dc, x, baseline, clip, [&](auto&& put) {
        for (const GlyphRef& g : sh.glyphs) put(tc.mask(*font, g), g.x);
    });
}

// Whether text of `font` can go straight into the DC's pixels (the masks
// stand for the glyphs as drawn: no rotation, underline or strike-out, a
// translation only).
bool drawsDirect(DcImpl* dc, FontData* font) {
    if (!dc->surface || font->lf.lfEscapement != 0 || font->lf.lfUnderline || font->lf.lfStrikeOut) return false;
    if (dc->xformDirty) dc->updateXform();
    return dc->translateOnly;
}

// Plain ASCII text from the face's glyph table, with the pen positions
// shaping gives it (each glyph at the rounded sum of the advances before it).
void blitAscii(DcImpl* dc, FontChain& ch, std::string_view text, int x, int baseline, const QRect* clip) {
    TextCache& tc = cache();
    blitMasks(dc, x, baseline, clip, [&](auto&& put) {
        double pen = 0;
        for (char c : text) {
            const qreal advance = ch.asciiAdvance(c);   // measured before its glyph is first rendered
            put(tc.asciiMask(ch, c), static_cast<int>(std::lround(pen)));
            pen += advance;
        }
    });
}

void drawRuns(DcImpl* dc, FontData* font, const Shaped& sh, double x, double baseline, const QRect* clip) {
    if (sh.runs.isEmpty() || !dc->hasTarget()) return;
    if (sh.direct && drawsDirect(dc, font)) {
        blitGlyphs(dc, font, sh, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(baseline)), clip);
        return;
    }
    QPainter* p = dc->painter();
    if (!p) return;
    bool clipped = clip != nullptr;
    int esc = font->lf.lfEscapement;
    if (clipped || esc != 0) p->save();
    if (clipped) p->setClipRect(*clip, Qt::IntersectClip);
    p->setPen(QColor(dc->devColor(dc->st.textColor)));
    QPointF origin(x, baseline);
    if (esc != 0) {
        p->translate(origin);
        p->rotate(-esc / 10.0);
        origin = QPointF(0, 0);
    }
    for (const QGlyphRun& run : sh.runs) p->drawGlyphRun(origin, run);
    if (clipped || esc != 0) {
        p->restore();
        // restore() brings back the DC's own clip and transform.
    }
}

// Fills a logical rectangle with the background colour (opaque text backgrounds).
void fillBk(DcImpl* dc, int l, int t, int r, int b, const QRect* clipLogical) {
    if (r <= l || b <= t) return;
    QRect d = dc->toDeviceRect(l, t, r, b);
    if (clipLogical) d &= dc->toDeviceRect(clipLogical->left(), clipLogical->top(), clipLogical->right() + 1, clipLogical->bottom() + 1);
    FillDeviceRect(dc, d, dc->devColor(dc->st.bkColor), R2_COPYPEN);
}

// Applies lpDx: each character's advance is the sum of its bytes' entries.
Shaped withDx(const Shaped& sh, const INT* dx) {
    Shaped out = sh;
    out.direct = false;
    out.glyphs.clear();
    size_t nChars = sh.charByte.size() - 1;
    std::vector<double> newX(nChars + 1, 0.0);
    for (size_t i = 0; i < nChars; ++i) {
        double adv = 0;
        for (int b = sh.charByte[i]; b < sh.charByte[i + 1]; ++b) adv += dx[b];
        newX[i + 1] = newX[i] + adv;
    }
    // Map each glyph back to its character by its old position.
    out.runs.clear();
    for (QGlyphRun run : sh.runs) {
        QList<QPointF> pos = run.positions();
        for (QPointF& p : pos) {
            size_t c = 0;
            while (c + 1 < sh.charX.size() && sh.charX[c + 1] <= p.x() + 0.01) ++c;
            if (c < nChars) p.setX(newX[c] + (p.x() - sh.charX[c]));
        }
        run.setPositions(pos);
        out.runs.push_back(run);
    }
    for (size_t i = 0; i <= nChars; ++i) out.charX[i] = static_cast<float>(newX[i]);
    out.width = newX[nChars];
    return out;
}

} // namespace
} // namespace win32::gdi::detail

using namespace win32::gdi::detail;

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
    TextCtx t;
    if (!textCtx(hdc, t)) return FALSE;
    DcImpl* dc = t.dc;
    if (!text) count = 0;
    QRect clipRect;
    bool hasRect = rect != nullptr;
    if (hasRect) {
        CRect r(*rect);
        r.NormalizeRect();
        clipRect = QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
    }
    if ((options & ETO_OPAQUE) && hasRect && !clipRect.isEmpty()) {
        FillDeviceRect(dc, dc->toDeviceRect(clipRect.left(), clipRect.top(), clipRect.right() + 1, clipRect.bottom() + 1),
                       dc->devColor(dc->st.bkColor), R2_COPYPEN);
    }
    if (count == 0) return TRUE;
    if ((options & ETO_CLIPPED) && hasRect && clipRect.isEmpty()) return TRUE;
    std::string_view str(text, count);
    // Plain ASCII without spacing goes straight from the glyph table.
    FontChain* ascii = dx ? nullptr : cache().asciiChain(*t.font, str);
    if (ascii && !drawsDirect(dc, t.font)) ascii = nullptr;
    const Shaped* sh = nullptr;
    Shaped adjusted;
    int w = 0;
    if (ascii) {
        w = static_cast<int>(std::lround(ascii->asciiWidth(str)));
    } else {
        sh = &cache().get(*t.font, str);
        if (dx && !sh->charByte.empty()) {
            adjusted = withDx(*sh, dx);
            sh = &adjusted;
        }
        w = widthOf(*sh);
    }
    UINT align = dc->st.textAlign;
    if (align & TA_UPDATECP) {
        x = dc->st.pos.x;
        y = dc->st.pos.y;
    }
    int left = x;
    switch (align & TA_CENTER) {
    case TA_RIGHT: left = x - w; break;
    case TA_CENTER: left = x - w / 2; break;
    default: break;
    }
    int top = y;
    switch (align & TA_BASELINE) {
    case TA_BOTTOM: top = y - t.tm->tmHeight; break;
    case TA_BASELINE: top = y - t.tm->tmAscent; break;
    default: break;
    }
    const QRect* clip = ((options & ETO_CLIPPED) && hasRect) ? &clipRect : nullptr;
    if (t.font->lf.lfEscapement == 0) RecordText(str, left, top, w, t.tm->tmHeight, rect, clip != nullptr, false);
    if (dc->st.bkMode == OPAQUE && t.font->lf.lfEscapement == 0) fillBk(dc, left, top, left + w, top + t.tm->tmHeight, clip);
    if (ascii)
        blitAscii(dc, *ascii, str, left, top + t.tm->tmAscent, clip);
    else
        drawRuns(dc, t.font, *sh, left, top + t.tm->tmAscent, clip);
    if (align & TA_UPDATECP) {
        if ((align & TA_CENTER) == TA_LEFT) dc->st.pos.x = x + w;
        else if ((align & TA_CENTER) == TA_RIGHT) dc->st.pos.x = x - w;
    }
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    if (count < 0) return FALSE;
    return ExtTextOut(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, SIZE* size) {
    TextCtx t;
    if (!textCtx(hdc, t) || !size || count < 0 || (!text && count > 0)) return FALSE;
    size->cy = t.tm->tmHeight;
    size->cx = count == 0 ? 0 : textWidth(*t.font, std::string_view(text, static_cast<size_t>(count)));
    return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size) { return GetTextExtentPoint32(hdc, text, count, size); }

BOOL GetTextExtentExPoint(HDC hdc, LPCSTR text, int count, int maxExtent, INT* fit, INT* dx, SIZE* size) {
    TextCtx t;
    if (!textCtx(hdc, t) || count < 0 || (!text && count > 0)) return FALSE;
    if (count == 0) {
        if (fit) *fit = 0;
        if (size) *size = SIZE{0, t.tm->tmHeight};
        return TRUE;
    }
    const Shaped& sh = cache().get(*t.font, std::string_view(text, static_cast<size_t>(count)));
    size_t nChars = sh.charByte.size() - 1;
    int fitBytes = 0;
    for (size_t i = 0; i < nChars; ++i) {
        int end = static_cast<int>(std::lround(sh.charX[i + 1]));
        for (int b = sh.charByte[i]; b < sh.charByte[i + 1]; ++b)
            if (dx) dx[b] = end;
        if (maxExtent < 0 || end <= maxExtent) fitBytes = sh.charByte[i + 1];
        else if (!dx) break;
    }
    if (fit) *fit = fitBytes;
    if (size) *size = SIZE{widthOf(sh), t.tm->tmHeight};
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
    TextCtx t;
    if (!textCtx(hdc, t) || !metrics) return FALSE;
    *metrics = *t.tm;
    return TRUE;
}

int GetTextFace(HDC hdc, int count, LPSTR face) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || !dc->st.font) return 0;
    const char* f = dc->st.font->lf.lfFaceName;
    int len = static_cast<int>(std::strlen(f));
    if (!face) return len + 1;
    if (count <= 0) return 0;
    int n = std::min(len, count - 1);
    std::memcpy(face, f, static_cast<size_t>(n));
    face[n] = '\0';
    return n;
}

BOOL GetCharWidth32(HDC hdc, UINT first, UINT last, INT* widths) {
    TextCtx t;
    if (!textCtx(hdc, t) || !widths || last < first || last - first > 0x10000) return FALSE;
    for (UINT c = first; c <= last; ++c) {
        char buf[5] = {};
        int n;
        if (c < 0x80) { buf[0] = static_cast<char>(c); n = 1; }
        else if (c < 0x800) { buf[0] = static_cast<char>(0xC0 | (c >> 6)); buf[1] = static_cast<char>(0x80 | (c & 0x3F)); n = 2; }
        else if (c < 0x10000) {
            buf[0] = static_cast<char>(0xE0 | (c >> 12)); buf[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            buf[2] = static_cast<char>(0x80 | (c & 0x3F)); n = 3;
        } else {
            buf[0] = static_cast<char>(0xF0 | (c >> 18)); buf[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            buf[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F)); buf[3] = static_cast<char>(0x80 | (c & 0x3F)); n = 4;
        }
        widths[c - first] = c < 0x20 ? 0 : textWidth(*t.font, std::string_view(buf, static_cast<size_t>(n)));
    }
    return TRUE;
}

BOOL GetCharWidth(HDC hdc, UINT first, UINT last, INT* widths) { return GetCharWidth32(hdc, first, last, widths); }

// ---- DrawText ------------------------------------------------------------------------------------

namespace {

struct Line {
    std::string text;
    int width = 0;
    int prefixChar = -1;    // byte offset (in text) of the character to underline
    bool ellipsis = false;  // shortened behind "..." to fit
};

bool isWideBreak(std::string_view s, size_t i) {
    // Chinese characters (3-byte UTF-8 from U+2E80 on) may be broken between.
    auto c = static_cast<unsigned char>(s[i]);
    return c >= 0xE2 && c < 0xF0 && !(c == 0xE2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xBA);
}

size_t nextChar(std::string_view s, size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return std::min(s.size(), i + len);
}

class DrawTextJob {
public:
    DrawTextJob(const TextCtx& t, UINT fmt) : t_(t), fmt_(fmt) {
        tab_ = 8 * t.tm->tmAveCharWidth;
        if (fmt & DT_TABSTOP) tab_ = static_cast<int>((fmt >> 8) & 0xFF) * t.tm->tmAveCharWidth;
        if (tab_ <= 0) tab_ = 8 * std::max<LONG>(1, t.tm->tmAveCharWidth);
    }

    int tabWidth() const { return tab_; }

    int measure(std::string_view s) {
        if (s.empty()) return 0;
        if ((fmt_ & DT_EXPANDTABS) && s.find('\t') != std::string_view::npos) {
            int x = 0;
            size_t start = 0;
            while (true) {
                size_t tab = s.find('\t', start);
                std::string_view part = s.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
                if (!part.empty()) x += textWidth(*t_.font, part);
                if (tab == std::string_view::npos) break;
                x = (x / tab_ + 1) * tab_;
                start = tab + 1;
            }
            return x;
        }
        return textWidth(*t_.font, s);
    }

    // Splits into lines, wraps and fits.
    std::vector<Line> layout(std::string_view text, int width) {
        std::vector<Line> lines;
        std::vector<std::string_view> paras;
        if (fmt_ & DT_SINGLELINE) {
            paras.push_back(text);
        } else {
            size_t start = 0;
            for (size_t i = 0; i <= text.size(); ++i) {
                if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
                    paras.push_back(text.substr(start, i - start));
                    if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
                    start = i + 1;
                }
            }
        }
        for (std::string_view para : paras) {
            std::string clean;
            int prefix = -1;
            stripPrefix(para, clean, prefix);
            if ((fmt_ & DT_SINGLELINE)) {
                std::string no;
                for (char c : clean)
                    if (c != '\r' && c != '\n') no += c;
                clean.swap(no);
            }
            if ((fmt_ & DT_WORDBREAK) && !(fmt_ & DT_SINGLELINE) && width > 0) wrap(clean, prefix, width, lines);
            else lines.push_back(Line{clean, measure(clean), prefix});
        }
        if (fmt_ & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
            for (Line& l : lines)
                if (l.width > width) ellipsis(l, width);
        }
        return lines;
    }

private:
    const TextCtx& t_;
    UINT fmt_;
    int tab_;

    void stripPrefix(std::string_view in, std::string& out, int& prefix) {
        out.clear();
        prefix = -1;
        if (fmt_ & DT_NOPREFIX) {
            out.assign(in);
            return;
        }
        for (size_t i = 0; i < in.size(); ++i) {
            if (in[i] == '&') {
                if (i + 1 < in.size() && in[i + 1] == '&') {
                    out += '&';
                    ++i;
                } else if (i + 1 < in.size()) {
                    if (!(fmt_ & DT_HIDEPREFIX)) prefix = static_cast<int>(out.size());
                }
                continue;
            }
            out += in[i];
        }
    }

    void wrap(const std::string& s, int prefix, int width, std::vector<Line>& lines) {
        if (s.empty()) {
            lines.push_back(Line{s, 0, -1});
            return;
        }
        // Widths come from the shaped paragraph: x at each character boundary.
        const Shaped& sh = cache().get(*t_.font, s);
        std::vector<float> xAt(s.size() + 1, 0.f);
        for (size_t c = 0; c + 1 < sh.charByte.size(); ++c)
            for (int b = sh.charByte[c]; b <= sh.charByte[c + 1] && b <= static_cast<int>(s.size()); ++b)
                xAt[static_cast<size_t>(b)] = sh.charX[c];
        if (!sh.charX.empty()) xAt[s.size()] = sh.charX.back();
        auto span = [&](size_t a, size_t b) { return static_cast<int>(std::lround(xAt[b] - xAt[a])); };
        auto addLine = [&](size_t a, size_t b) {
            size_t e = b;
            while (e > a && s[e - 1] == ' ') --e;
            std::string part = s.substr(a, e - a);
            int pf = (prefix >= static_cast<int>(a) && prefix < static_cast<int>(e)) ? prefix - static_cast<int>(a) : -1;
            lines.push_back(Line{part, measure(part), pf});
        };
        size_t start = 0;
        while (start < s.size()) {
            size_t breakEnd = std::string::npos, resume = std::string::npos;
            size_t i = start;
            bool overflow = false;
            while (i < s.size()) {
                if (s[i] == ' ') {
                    breakEnd = i;
                    size_t r = i;
                    while (r < s.size() && s[r] == ' ') ++r;
                    resume = r;
                    i = r;
                    continue;
                }
                size_t n = nextChar(s, i);
                if (span(start, n) > width) {
                    overflow = true;
                    break;
                }
                bool wide = isWideBreak(s, i);
                if (wide && i > start) {   // a Chinese character may start the next line
                    breakEnd = i;
                    resume = i;
                }
                if (wide) {                // ... or end this one
                    breakEnd = n;
                    resume = n;
                }
                i = n;
            }
            if (!overflow) {
                addLine(start, s.size());
                break;
            }
            if (breakEnd == std::string::npos || breakEnd <= start) {
                // A word wider than the line stays whole, unless an edit
                // control's rule cuts it at the edge.
                size_t e;
                if (fmt_ & DT_EDITCONTROL) {
                    e = i > start ? i : nextChar(s, start);
                } else {
                    e = i;
                    while (e < s.size() && s[e] != ' ' && !isWideBreak(s, e)) e = nextChar(s, e);
                    if (e <= start) e = nextChar(s, start);
                }
                breakEnd = e;
                resume = e;
                while (resume < s.size() && s[resume] == ' ') ++resume;
            }
            addLine(start, breakEnd);
            start = resume > start ? resume : nextChar(s, start);
        }
    }

    void ellipsis(Line& l, int width) {
        static const std::string dots = "...";
        int dw = measure(dots);
        const std::string& s = l.text;
        if (fmt_ & DT_PATH_ELLIPSIS) {
            size_t slash = s.find_last_of("\\/");
            if (slash != std::string::npos && slash > 0) {
                std::string tail = s.substr(slash);
                int tw = measure(tail);
                size_t keep = 0;
                for (size_t i = 0; i < slash; i = nextChar(s, i)) {
                    size_t n = nextChar(s, i);
                    if (measure(std::string_view(s.data(), n)) + dw + tw > width) break;
                    keep = n;
                }
                l.text = s.substr(0, keep) + dots + tail;
                l.width = measure(l.text);
                l.ellipsis = true;
                l.prefixChar = -1;
                return;
            }
        }
        const Shaped& sh = cache().get(*t_.font, s);
        size_t keep = 0;
        for (size_t c = 0; c + 1 < sh.charByte.size(); ++c) {
            if (std::lround(sh.charX[c + 1]) + dw > width) break;
            keep = static_cast<size_t>(sh.charByte[c + 1]);
        }
        if ((fmt_ & DT_WORD_ELLIPSIS) && !(fmt_ & DT_END_ELLIPSIS)) {
            size_t sp = s.rfind(' ', keep);
            if (sp != std::string::npos && sp > 0) keep = sp;
        }
        while (keep > 0 && s[keep - 1] == ' ') --keep;
        l.text = s.substr(0, keep) + dots;
        l.width = measure(l.text);
        l.ellipsis = true;
        if (l.prefixChar >= static_cast<int>(keep)) l.prefixChar = -1;
    }
};

} // namespace

int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
    TextCtx t;
    if (!textCtx(hdc, t) || !rect || (!text && count != 0)) return 0;
    DcImpl* dc = t.dc;
    std::string_view str = count < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(count));
    int lineH = t.tm->tmHeight + ((format & DT_EXTERNALLEADING) ? t.tm->tmExternalLeading : 0);
    // The common case of grids and buttons: one line without prefixes, tabs or
    // breaks that fits (or needs no ellipsis). No allocation when cached.
    bool plain = (format & DT_SINGLELINE) && !(format & (DT_EXPANDTABS | DT_PREFIXONLY)) && !str.empty() &&
                 str.find_first_of((format & DT_NOPREFIX) ? std::string_view("\r\n") : std::string_view("&\r\n")) ==
                     std::string_view::npos;
    if (plain) {
        FontChain* ascii = cache().asciiChain(*t.font, str);
        if (ascii && !drawsDirect(dc, t.font)) ascii = nullptr;
        const Shaped* sh = ascii ? nullptr : &cache().get(*t.font, str);
        int w = ascii ? static_cast<int>(std::lround(ascii->asciiWidth(str))) : widthOf(*sh);
        if (!(format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) || w <= rect->right - rect->left) {
            if (format & DT_CALCRECT) {
                rect->right = rect->left + w;
                rect->bottom = rect->top + lineH;
                return lineH;
            }
            int y = rect->top;
            if (format & DT_VCENTER) y = (rect->top + rect->bottom - lineH) / 2;
            else if (format & DT_BOTTOM) y = rect->bottom - lineH;
            int x = rect->left;
            if (format & DT_CENTER) x = (rect->left + rect->right - w) / 2;
            else if (format & DT_RIGHT) x = rect->right - w;
            QRect clipRect(QPoint(std::min(rect->left, rect->right), std::min(rect->top, rect->bottom)),
                           QPoint(std::max(rect->left, rect->right) - 1, std::max(rect->top, rect->bottom) - 1));
            const QRect* clip = (format & DT_NOCLIP) ? nullptr : &clipRect;
            RecordText(str, x, y, w, lineH, rect, clip != nullptr, false);
            if (!clip || !clipRect.isEmpty()) {
                if (dc->st.bkMode == OPAQUE) fillBk(dc, x, y, x + w, y + lineH, clip);
                if (ascii)
                    blitAscii(dc, *ascii, str, x, y + t.tm->tmAscent, clip);
                else
                    drawRuns(dc, t.font, *sh, x, y + t.tm->tmAscent, clip);
            }
            return (format & (DT_VCENTER | DT_BOTTOM)) ? y + lineH - rect->top : lineH;
        }
    }
    DrawTextJob job(t, format);
    int width = rect->right - rect->left;
    std::vector<Line> lines = str.empty() ? std::vector<Line>() : job.layout(str, width);
    int total = static_cast<int>(lines.size()) * lineH;
    if (format & DT_CALCRECT) {
        int maxW = 0;
        for (const Line& l : lines) maxW = std::max(maxW, l.width);
        if (lines.empty()) {
            rect->right = rect->left;
            rect->bottom = rect->top;
            return 0;
        }
        rect->right = rect->left + maxW;
        rect->bottom = rect->top + total;
        return total;
    }
    if (lines.empty()) return 0;
    int y = rect->top;
    bool single = (format & DT_SINGLELINE) != 0;
    if (single && (format & DT_VCENTER)) y = (rect->top + rect->bottom - lineH) / 2;
    else if (single && (format & DT_BOTTOM)) y = rect->bottom - lineH;
    QRect clipRect(QPoint(std::min(rect->left, rect->right), std::min(rect->top, rect->bottom)),
                   QPoint(std::max(rect->left, rect->right) - 1, std::max(rect->top, rect->bottom) - 1));
    const QRect* clip = (format & DT_NOCLIP) ? nullptr : &clipRect;
    if (clip && clipRect.isEmpty()) return (single && (format & (DT_VCENTER | DT_BOTTOM))) ? y + total - rect->top : total;
    bool prefixOnly = (format & DT_PREFIXONLY) != 0;
    for (const Line& l : lines) {
        int x = rect->left;
        if (format & DT_CENTER) x = (rect->left + rect->right - l.width) / 2;
        else if (format & DT_RIGHT) x = rect->right - l.width;
        if (!prefixOnly) RecordText(l.text, x, y, l.width, lineH, rect, clip != nullptr, l.ellipsis);
        if (!prefixOnly) {
            if (dc->st.bkMode == OPAQUE) fillBk(dc, x, y, x + l.width, y + lineH, clip);
            if ((format & DT_EXPANDTABS) && l.text.find('\t') != std::string::npos) {
                int cx = 0;
                size_t start = 0;
                while (true) {
                    size_t tab = l.text.find('\t', start);
                    std::string_view part(l.text.data() + start, (tab == std::string::npos ? l.text.size() : tab) - start);
                    if (!part.empty()) {
                        const Shaped& sh = cache().get(*t.font, part);
                        drawRuns(dc, t.font, sh, x + cx, y + t.tm->tmAscent, clip);
                        cx += widthOf(sh);
                    }
                    if (tab == std::string::npos) break;
                    cx = (cx / job.tabWidth() + 1) * job.tabWidth();
                    start = tab + 1;
                }
            } else {
                const Shaped& sh = cache().get(*t.font, l.text);
                drawRuns(dc, t.font, sh, x, y + t.tm->tmAscent, clip);
            }
        }
        if (l.prefixChar >= 0 && static_cast<size_t>(l.prefixChar) < l.text.size()) {
            const Shaped& sh = cache().get(*t.font, l.text);
            size_t c = 0;
            while (c + 1 < sh.charByte.size() && sh.charByte[c] < l.prefixChar) ++c;
            if (c + 1 < sh.charByte.size()) {
                int ux0 = x + static_cast<int>(std::lround(sh.charX[c]));
                int ux1 = x + static_cast<int>(std::lround(sh.charX[c + 1]));
                int uy = y + t.tm->tmAscent + 1;
                QRect u = dc->toDeviceRect(ux0, uy, ux1, uy + 1);
                if (clip) u &= dc->toDeviceRect(clip->left(), clip->top(), clip->right() + 1, clip->bottom() + 1);
                FillDeviceRect(dc, u, dc->devColor(dc->st.textColor), R2_COPYPEN);
            }
        }
        y += lineH;
    }
    if (single && (format & (DT_VCENTER | DT_BOTTOM))) return y - rect->top;
    return total;
}
