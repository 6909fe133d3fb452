// Fonts: LOGFONT to Qt fonts, face mapping onto installed families, text
// metrics, stock fonts and font enumeration.
//
// The Windows faces that the program names are mapped onto installed fonts:
// Chinese faces (細明體, 新細明體, 標楷體, 宋体, ...) onto Noto Sans CJK TC/SC,
// Latin faces (Arial, Tahoma, Times New Roman, Courier New, ...) onto a Latin
// family of the same kind with the edition's CJK family behind it for Chinese
// characters. Chinese faces report em-square metrics as the Windows Chinese
// faces do (cell height = character height), so layouts computed from
// GetTextMetrics keep their Windows proportions.
#include "gdi/gdi_internal.h"

#include "win32/encoding.h"
#include "win32/prefetch.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <cmath>
#include <cstring>
#include <map>

namespace win32::gdi::detail {

namespace {

// Ids start at 1, so the 0 that a new FontData carries never names an interned font. They are
// handed out once and not reused, which keeps text shaped for a dropped font from being taken for
// that of a later one.
std::atomic<std::uint64_t> g_nextFontId{1};

// Installed is a face outside the alias table that Qt knows by its own name. Unknown lives only
// inside FamiliesFor, which replaces it with a real kind before choosing families.
enum class FaceKind { CjkTc, CjkSc, Sans, Serif, Mono, Installed, Unknown };

struct Alias {
    const char* face;
    FaceKind kind;
};

// Faces that fonts name, as the Windows editions know them.
constexpr Alias kAliases[] = {
    {"新細明體", FaceKind::CjkTc}, {"細明體", FaceKind::CjkTc}, {"標楷體", FaceKind::CjkTc},
    {"微軟正黑體", FaceKind::CjkTc}, {"細明體_HKSCS", FaceKind::CjkTc}, {"PMingLiU", FaceKind::CjkTc},
    {"MingLiU", FaceKind::CjkTc}, {"MingLiU_HKSCS", FaceKind::CjkTc}, {"DFKai-SB", FaceKind::CjkTc},
    {"Microsoft JhengHei", FaceKind::CjkTc},
    {"宋体", FaceKind::CjkSc}, {"新宋体", FaceKind::CjkSc}, {"黑体", FaceKind::CjkSc}, {"楷体", FaceKind::CjkSc},
    {"仿宋", FaceKind::CjkSc}, {"微软雅黑", FaceKind::CjkSc}, {"SimSun", FaceKind::CjkSc},
    {"NSimSun", FaceKind::CjkSc}, {"SimHei", FaceKind::CjkSc}, {"KaiTi", FaceKind::CjkSc},
    {"FangSong", FaceKind::CjkSc}, {"Microsoft YaHei", FaceKind::CjkSc},
    {"Arial", FaceKind::Sans}, {"Tahoma", FaceKind::Sans}, {"Verdana", FaceKind::Sans},
    {"MS Sans Serif", FaceKind::Sans}, {"Microsoft Sans Serif", FaceKind::Sans}, {"MS Shell Dlg", FaceKind::Sans},
    {"MS Shell Dlg 2", FaceKind::Sans}, {"Segoe UI", FaceKind::Sans}, {"System", FaceKind::Sans},
    {"Calibri", FaceKind::Sans}, {"Arial Narrow", FaceKind::Sans}, {"Arial Black", FaceKind::Sans},
    {"Helvetica", FaceKind::Sans},
    {"Times New Roman", FaceKind::Serif}, {"Times", FaceKind::Serif}, {"MS Serif", FaceKind::Serif},
    {"Georgia", FaceKind::Serif}, {"Cambria", FaceKind::Serif},
    {"Courier New", FaceKind::Mono}, {"Courier", FaceKind::Mono}, {"Consolas", FaceKind::Mono},
    {"Lucida Console", FaceKind::Mono}, {"Fixedsys", FaceKind::Mono}, {"Terminal", FaceKind::Mono},
};

// Compares UTF-8 names: ASCII letters without regard to case, every other byte exactly. "ARIAL"
// equals "arial", while Chinese names must match byte for byte. The unsigned casts matter, since
// std::tolower is undefined for negative values.
bool sameFace(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x < 0x80 && y < 0x80) {
            if (std::tolower(x) != std::tolower(y)) return false;
        } else if (x != y) {
            return false;
        }
    }
    return true;
}

bool haveApp() { return QGuiApplication::instance() != nullptr; }

// Whether `family` (or what fontconfig makes of it) is installed; kept. Any
// thread may ask. Qt resolves a family's alias without its database's lock,
// walking the table of families that the database's first filling (under
// the lock) builds: the table is filled first, and one thread asks at a time.
bool installed(const QString& family) {
    // Answered before the cache is touched, so a question asked before the application object
    // exists does not leave a lasting false.
    if (!haveApp()) return false;
    static std::once_flag filled;
    std::call_once(filled, [] { (void)QFontDatabase::families(); });
    static std::mutex mu;
    static std::map<QString, bool> cache;
    std::lock_guard<std::mutex> lock(mu);
    auto it = cache.find(family);
    if (it != cache.end()) return it->second;
    bool ok = QFontDatabase::hasFamily(family);
    // A negative answer is kept too: a family added to the system after its first look-up stays
    // unknown until the program restarts.
    cache.emplace(family, ok);
    return ok;
}

// The order of the names is the order of preference. The result is empty when none is installed,
// and FamiliesFor then lets the CJK family lead.
QString firstInstalled(std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (installed(QString::fromUtf8(n))) return QString::fromUtf8(n);
    return {};
}

QString cjkFamily(bool traditional) {
    return traditional ? QStringLiteral("Noto Sans CJK TC") : QStringLiteral("Noto Sans CJK SC");
}

} // namespace

// Every code page except CP_GB2312 counts as Traditional Chinese.
bool IsTraditionalEdition() { return win32::GetACP() != CP_GB2312; }

// Turns a Windows face into an ordered list of families that Qt tries one after another for each
// character. The alias table is asked first, then the installed families, then the pitch and
// family bits. `cjk` must not be null: it tells resolve whether to report em-square metrics or
// measured ones.
QStringList FamiliesFor(const char* faceIn, BYTE pitchAndFamily, bool* cjk) {
    std::string_view face = faceIn ? std::string_view(faceIn) : std::string_view();
    if (!face.empty() && face.front() == '@') face.remove_prefix(1);   // vertical faces draw as the face
    FaceKind kind = FaceKind::Unknown;
    for (const Alias& a : kAliases)
        if (sameFace(face, a.face)) { kind = a.kind; break; }
    QString name = QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
    // The alias table wins over an installed family of the same name, so Arial is mapped even
    // where a real Arial exists.
    if (kind == FaceKind::Unknown && !face.empty() && installed(name)) kind = FaceKind::Installed;
    if (kind == FaceKind::Unknown) {
        BYTE family = pitchAndFamily & 0xF0;
        // Fixed pitch is tested before the family bits, so FIXED_PITCH | FF_SWISS gives a
        // monospaced face. FF_DONTCARE and the families not named here fall through to the
        // edition's Chinese face.
        if ((pitchAndFamily & 0x03) == FIXED_PITCH || family == FF_MODERN) kind = FaceKind::Mono;
        else if (family == FF_ROMAN) kind = FaceKind::Serif;
        else if (family == FF_SWISS) kind = FaceKind::Sans;
        else kind = IsTraditionalEdition() ? FaceKind::CjkTc : FaceKind::CjkSc;
    }
    bool trad = IsTraditionalEdition();
    QStringList list;
    *cjk = false;
    switch (kind) {
    case FaceKind::CjkTc:
        // The other script's family comes second and supplies characters that the first one lacks.
        list << cjkFamily(true) << cjkFamily(false);
        *cjk = true;
        break;
    case FaceKind::CjkSc:
        list << cjkFamily(false) << cjkFamily(true);
        *cjk = true;
        break;
    case FaceKind::Sans: {
        QString f = firstInstalled({"Liberation Sans", "Arimo", "DejaVu Sans"});
        if (!f.isEmpty()) list << f;
        // The Latin family must stay in front, or Latin letters would be drawn from the CJK font.
        // Without a Latin family the CJK one leads, and the metrics follow it through `cjk`.
        list << cjkFamily(trad);
        *cjk = f.isEmpty();
        break;
    }
    case FaceKind::Serif: {
        QString f = firstInstalled({"Liberation Serif", "Tinos", "DejaVu Serif"});
        if (!f.isEmpty()) list << f;
        list << (trad ? QStringLiteral("Noto Serif CJK TC") : QStringLiteral("Noto Serif CJK SC")) << cjkFamily(trad);
        *cjk = f.isEmpty();
        break;
    }
    case FaceKind::Mono: {
        QString f = firstInstalled({"Liberation Mono", "Cousine", "DejaVu Sans Mono"});
        if (!f.isEmpty()) list << f;
        list << (trad ? QStringLiteral("Noto Sans Mono CJK TC") : QStringLiteral("Noto Sans Mono CJK SC")) << cjkFamily(trad);
        *cjk = f.isEmpty();
        break;
    }
    case FaceKind::Installed:
        list << name << cjkFamily(trad);
        *cjk = name.contains(QLatin1String("CJK"));
        break;
    case FaceKind::Unknown:
        break;
    }
    return list;
}

// Runs once per FontData, on the first call of any accessor. Threads that arrive meanwhile wait in
// call_once and then see the finished fields, so the accessors need no lock of their own.
void FontData::resolve() {
    std::call_once(once_, [this] {
        // Must come before FamiliesFor, which may already query the font database.
        AwaitFontConfig();
        bool cjk = false;
        QStringList families = FamiliesFor(lf.lfFaceName, lf.lfPitchAndFamily, &cjk);
        QFont f;
        f.setFamilies(families);   // (setFamily would replace the whole list)
        f.setStyleStrategy(lf.lfQuality == NONANTIALIASED_QUALITY ? QFont::NoAntialias : QFont::PreferAntialias);
        f.setHintingPreference(QFont::PreferFullHinting);
        f.setKerning(false);
        // Zero or a negative weight means the normal one, and 1000 is the top of Qt's scale.
        // tmWeight later reports this adjusted value, not the requested one.
        int weight = lf.lfWeight <= 0 ? FW_NORMAL : (lf.lfWeight > 1000 ? 1000 : lf.lfWeight);
        f.setWeight(static_cast<QFont::Weight>(weight));
        f.setItalic(lf.lfItalic != 0);
        f.setUnderline(lf.lfUnderline != 0);
        f.setStrikeOut(lf.lfStrikeOut != 0);

        // Character height in pixels.
        int em;
        // A negative height gives the character height directly; a positive one gives the cell
        // height, ascent plus descent, from which the character height has to be worked out.
        if (lf.lfHeight < 0) {
            em = -lf.lfHeight;
        } else if (lf.lfHeight > 0) {
            if (cjk) {
                em = lf.lfHeight;
            } else {
                // Measures the face at 100 pixels and scales back. If ascent and descent come to
                // 115 there, a requested cell of 23 gives 23 * 100 / 115 = 20 pixels.
                QFont ref(f);
                ref.setPixelSize(100);
                QFontMetricsF rm(ref);
                double cell = std::ceil(rm.ascent()) + std::ceil(rm.descent());
                em = static_cast<int>(std::lround(lf.lfHeight * 100.0 / (cell > 0 ? cell : 100.0)));
            }
        } else {
            em = 12;
        }
        // Qt accepts only pixel sizes above zero, and the rounding above can reach 0 for a tiny
        // cell height.
        if (em < 1) em = 1;
        if (em > 2000) em = 2000;
        f.setPixelSize(em);

        // Measured before any stretch is set, because the stretch below is the ratio of the
        // requested width to this natural width.
        QFontMetricsF fm(f);
        TEXTMETRIC tm{};
        if (cjk) {
            // Descent is the remainder, so both parts add up to the em whatever the rounding. For
            // em 16: 14.08 rounds to 14, descent is 2 and the average width is 8.
            tm.tmAscent = static_cast<LONG>(std::lround(em * 0.88));
            tm.tmDescent = em - tm.tmAscent;
            tm.tmHeight = em;
            tm.tmInternalLeading = 0;
            tm.tmExternalLeading = 0;
            tm.tmAveCharWidth = (em + 1) / 2;
            tm.tmMaxCharWidth = em;
        } else {
            // The small deduction keeps rounding noise from adding a pixel row: 15.004 stays 15,
            // while 15.2 still becomes 16.
            tm.tmAscent = static_cast<LONG>(std::ceil(fm.ascent() - 0.01));
            tm.tmDescent = static_cast<LONG>(std::ceil(fm.descent() - 0.01));
            tm.tmHeight = tm.tmAscent + tm.tmDescent;
            tm.tmInternalLeading = tm.tmHeight > em ? tm.tmHeight - em : 0;
            tm.tmExternalLeading = fm.leading() > 0 ? static_cast<LONG>(std::lround(fm.leading())) : 0;
            tm.tmAveCharWidth = static_cast<LONG>(std::lround(fm.horizontalAdvance(QLatin1Char('x'))));
            tm.tmMaxCharWidth = static_cast<LONG>(std::ceil(fm.maxWidth()));
        }
        // A width of 10 on a face averaging 8 gives a stretch of 125 percent, and a maximum width
        // of 20 becomes 25. Zero or a negative width keeps the natural proportions. The limits 1
        // and 4000 are those of QFont::setStretch.
        if (lf.lfWidth > 0 && tm.tmAveCharWidth > 0) {
            int stretch = static_cast<int>(std::lround(lf.lfWidth * 100.0 / tm.tmAveCharWidth));
            if (stretch < 1) stretch = 1;
            if (stretch > 4000) stretch = 4000;
            f.setStretch(stretch);
            tm.tmAveCharWidth = lf.lfWidth;
            tm.tmMaxCharWidth = tm.tmMaxCharWidth * stretch / 100;
        }
        tm.tmWeight = weight;
        tm.tmOverhang = 0;
        tm.tmDigitizedAspectX = 96;
        tm.tmDigitizedAspectY = 96;
        tm.tmFirstChar = 0x20;
        tm.tmLastChar = 0xFF;
        tm.tmDefaultChar = '?';
        tm.tmBreakChar = ' ';
        tm.tmItalic = lf.lfItalic ? 1 : 0;
        tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
        tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
        // Asks about the font Qt really matched, which may differ in pitch from what the LOGFONT
        // requested.
        bool fixed = QFontInfo(f).fixedPitch();
        BYTE family = lf.lfPitchAndFamily & 0xF0;
        if (family == FF_DONTCARE) family = fixed ? FF_MODERN : FF_SWISS;
        // TMPF_FIXED_PITCH works opposite to its name: in Windows the bit is set for fonts of
        // variable pitch.
        tm.tmPitchAndFamily = static_cast<BYTE>(family | TMPF_TRUETYPE | TMPF_VECTOR | (fixed ? 0 : TMPF_FIXED_PITCH));
        if (lf.lfCharSet != DEFAULT_CHARSET) tm.tmCharSet = lf.lfCharSet;
        else tm.tmCharSet = IsTraditionalEdition() ? CHINESEBIG5_CHARSET : GB2312_CHARSET;

        font_ = f;
        tm_ = tm;
        cjk_ = cjk;
    });
}

// Fonts are interned by their LOGFONT: equal requests share one FontData (its
// Qt font, metrics and cached shaped text), however often a paint routine
// creates and deletes its fonts.
std::shared_ptr<FontData> MakeFont(const LOGFONT& in) {
    LOGFONT lf = in;
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    size_t n = std::strlen(lf.lfFaceName);
    // Clears what the caller left behind the terminator. The key is the raw bytes of the
    // structure, so such remains would make equal fonts look different.
    std::memset(lf.lfFaceName + n, 0, LF_FACESIZE - n);
    std::string key(reinterpret_cast<const char*>(&lf), sizeof lf);
    static std::mutex mu;
    // Weak references let a font go once its last handle or DC drops it. The map itself is never
    // deleted, so it remains usable while static objects are destroyed at exit.
    static auto* interned = new std::map<std::string, std::weak_ptr<FontData>>();
    std::lock_guard<std::mutex> lock(mu);
    auto& slot = (*interned)[key];
    // An expired slot is filled again below with a new FontData and a new id.
    if (auto sp = slot.lock()) return sp;
    auto d = std::make_shared<FontData>();
    d->lf = lf;
    d->id = g_nextFontId.fetch_add(1);
    slot = d;
    // Dead entries are swept only when the table has grown past 4096, which spares ordinary calls
    // the walk. Live fonts stay, so the table can exceed that size; the new entry survives because
    // `d` still holds it.
    if (interned->size() > 4096) {
        for (auto it = interned->begin(); it != interned->end();) {
            if (it->second.expired()) it = interned->erase(it);
            else ++it;
        }
    }
    return d;
}

// Goes through MakeFont, so a program font with the same LOGFONT shares the stock font's data.
// Negative heights set the em directly: the Chinese faces report cells of 16 and 12 pixels.
std::shared_ptr<FontData> StockFont(int index) {
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfWeight = FW_NORMAL;
    const char* cjkFace = IsTraditionalEdition() ? "新細明體" : "宋体";
    switch (index) {
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        lf.lfHeight = -13;
        lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        std::strcpy(lf.lfFaceName, "Courier New");
        break;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        lf.lfHeight = -16;
        std::strcpy(lf.lfFaceName, cjkFace);
        break;
    default:   // DEFAULT_GUI_FONT, ANSI_VAR_FONT
        lf.lfHeight = -12;
        std::strcpy(lf.lfFaceName, cjkFace);
        break;
    }
    return MakeFont(lf);
}

} // namespace win32::gdi::detail

using namespace win32::gdi::detail;

// The font database's table of the installed faces, filled on a thread of
// its own from fontconfig's list, and the faces the program draws in looked
// up in it (and kept, installed above), so that the user-interface thread's
// first fonts find it ready.
// No font is made there: each thread keeps its own font engines, so engines
// made on that thread would only hold the database's lock (which every
// thread's font loading takes) while the user-interface thread makes its
// own.
bool win32::PrefetchFontDatabase() {
    // False here means there is no application object yet; otherwise the result only says whether
    // the read could be started, not that it has finished.
    if (!QGuiApplication::instance()) return false;
    return RunStartupRead([] {
        AwaitFontConfig();
        const bool trad = IsTraditionalEdition();
        for (const char* face : {trad ? "新細明體" : "宋体", "Arial", "Times New Roman", "Courier New"})
            (void)installed(QString::fromUtf8(face));
    });
}

HFONT CreateFontIndirect(const LOGFONT* font) {
    if (!font) return nullptr;
    auto o = std::make_unique<FontObject>();
    // No Qt font is made yet; that waits for the first use of the metrics or the drawing font. The
    // handle's object owns one share of the data, so deleting it leaves other holders unaffected.
    o->font = MakeFont(*font);
    return static_cast<HFONT>(Insert(std::move(o)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // The narrowing casts keep the low eight bits: an italic argument of 256 becomes 0, that is,
    // upright.
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // A null face leaves the name empty, and FamiliesFor then decides by pitch and family alone.
    if (face) {
        size_t n = win32::PrefixFittingBytes(face, CP_UTF8, LF_FACESIZE - 1);
        std::memcpy(lf.lfFaceName, face, n);
        lf.lfFaceName[n] = '\0';
    }
    return CreateFontIndirect(&lf);
}

// Gathers all names first, aliases before Qt's families, and only then calls back. Of the filter
// only the face name is used; its character set does not narrow the list.
int EnumFontFamiliesEx(HDC, LOGFONT* filter, FONTENUMPROC proc, LPARAM lParam, DWORD) {
    if (!proc) return 0;
    std::vector<std::string> faces;
    auto add = [&faces](const std::string& f) {
        if (f.empty() || f.front() == '@') return;
        // Duplicates are found by exact bytes, so an installed family spelled like an alias is
        // reported once, at the alias's place.
        for (const auto& e : faces)
            if (e == f) return;
        faces.push_back(f);
    };
    for (const Alias& a : kAliases) add(a.face);
    if (QGuiApplication::instance()) {
        const QStringList families = QFontDatabase::families();
        for (const QString& fam : families) {
            QByteArray u = fam.toUtf8();
            // Longer names are left out, since lfFaceName must hold the name and its terminating
            // zero.
            if (u.size() < LF_FACESIZE) add(std::string(u.constData(), static_cast<size_t>(u.size())));
        }
    }
    const char* only = (filter && filter->lfFaceName[0]) ? filter->lfFaceName : nullptr;
    // Returned unchanged when no face matches the filter, so the callback may never have run.
    int result = 1;
    for (const std::string& f : faces) {
        if (only && !sameFace(f, only)) continue;
        ENUMLOGFONTEX elf{};
        std::memcpy(elf.elfLogFont.lfFaceName, f.data(), f.size());
        elf.elfLogFont.lfHeight = 16;
        elf.elfLogFont.lfWeight = FW_NORMAL;
        elf.elfLogFont.lfCharSet = IsTraditionalEdition() ? CHINESEBIG5_CHARSET : GB2312_CHARSET;
        elf.elfLogFont.lfOutPrecision = OUT_STROKE_PRECIS;
        elf.elfLogFont.lfQuality = DRAFT_QUALITY;
        elf.elfLogFont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        std::memcpy(elf.elfFullName, f.data(), f.size() < 63 ? f.size() : 63);
        std::memcpy(elf.elfStyle, "Regular", 7);
        NEWTEXTMETRICEX ntm{};
        // Nominal figures, the same for every face: no font is opened during enumeration. Real
        // metrics come from creating the font.
        ntm.ntmTm.tm.tmHeight = 16;
        ntm.ntmTm.tm.tmAscent = 14;
        ntm.ntmTm.tm.tmDescent = 2;
        ntm.ntmTm.tm.tmAveCharWidth = 8;
        ntm.ntmTm.tm.tmMaxCharWidth = 16;
        ntm.ntmTm.tm.tmWeight = FW_NORMAL;
        ntm.ntmTm.tm.tmPitchAndFamily = TMPF_TRUETYPE | TMPF_VECTOR | TMPF_FIXED_PITCH | FF_SWISS;
        ntm.ntmTm.tm.tmCharSet = elf.elfLogFont.lfCharSet;
        ntm.ntmTm.ntmSizeEM = 2048;
        ntm.ntmTm.ntmCellHeight = 2048;
        ntm.ntmTm.ntmAvgWidth = 1024;
        // Both structures live for this one call, so a callback must copy what it wants to keep.
        // Zero from the callback ends the enumeration and is returned; otherwise the last
        // callback's value is.
        result = proc(&elf.elfLogFont, &ntm.ntmTm.tm, TRUETYPE_FONTTYPE, lParam);
        if (result == 0) break;
    }
    return result;
}

namespace win32::gdi {

QFont FontOf(HFONT font) {
    FontObject* f = GetFont(font);
    if (f) return f->font->qfont();
    // Stands in for a handle that is null, stale or not a font. Made on the first such call; the
    // static share keeps its interned entry alive from then on.
    static std::shared_ptr<FontData> gui = StockFont(DEFAULT_GUI_FONT);
    return gui->qfont();
}

QColor ColorOf(COLORREF color) { return QColor(ToRgb(color)); }

} // namespace win32::gdi
