/*
 * Declares the GDI vocabulary of this layer: integer constants, plain records, and free functions
 * that work on handles. A caller gets a DC, selects pens, brushes, fonts or bitmaps into it, draws
 * in logical units, then selects the former objects back before deleting its own. Colours, modes,
 * mapping, clip and current position are state of the DC, so what a drawing call produces depends
 * on the calls made before it. The records describe objects on the way in (CreatePenIndirect,
 * CreateFontIndirect) and on the way out (GetObject, the font enumeration callback), so their
 * field order matters as much as the constant values.
 */
#pragma once
// GDI: constants, records and the flat functions (HDC, HPEN, HBRUSH, HFONT,
// HBITMAP, HRGN). The MFC classes over them are in win32/gdi.h.
//
// Numbers are the Windows values. Text is UTF-8; counts of characters passed
// with text (nCount) are byte counts, -1 meaning "up to the terminating NUL"
// where Windows allows it. Coordinates are logical units of the DC.
#include "win32/types.h"

// ---- colours and system colours ----------------------------------------
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
// Same index as COLOR_BACKGROUND; the 3D and HILIGHT names below repeat indices too, so a switch
// that lists both names of a pair does not compile.
constexpr int COLOR_DESKTOP = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_3DSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_BTNHILIGHT = 20;
constexpr int COLOR_3DHIGHLIGHT = 20;
constexpr int COLOR_3DHILIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
// Index 25 has no name here, so a table indexed by these constants needs 31 slots (0 to 30) with a
// gap at 25.
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_MENUHILIGHT = 29;
constexpr int COLOR_MENUBAR = 30;

// ---- stock objects -----------------------------------------------------
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
// Stock index 9 is unused; the numbers jump from NULL_PEN at 8 to the fonts at 10.
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;
// The colour of this brush is held by the DC (SetDCBrushColor), as DC_PEN's is (SetDCPenColor), so
// one stock handle can paint differently in two DCs.
constexpr int DC_BRUSH = 18;
constexpr int DC_PEN = 19;

// ---- object types (GetObjectType) --------------------------------------
constexpr DWORD OBJ_PEN = 1;
// The OBJ_ numbers start at 1, which leaves 0 free as the failure result of GetObjectType.
// GetCurrentObject takes the same numbers as its type argument.
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_METADC = 4;
constexpr DWORD OBJ_PAL = 5;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_REGION = 8;
constexpr DWORD OBJ_METAFILE = 9;
constexpr DWORD OBJ_MEMDC = 10;
constexpr DWORD OBJ_EXTPEN = 11;

// ---- pens ----------------------------------------------------------------
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
constexpr int PS_USERSTYLE = 7;
constexpr int PS_ALTERNATE = 8;
// An extended pen style packs four fields into one word, each with its own mask. PS_GEOMETRIC |
// PS_JOIN_MITER | PS_ENDCAP_FLAT | PS_DASH is 0x00012201; masking with PS_STYLE_MASK gives 1
// (dash), and with PS_ENDCAP_MASK gives 0x200 (flat).
constexpr int PS_STYLE_MASK = 0x0000000F;
// Round caps, round joins and the cosmetic type are all zero, so testing them with a bare & fails.
// Apply the field's mask and compare the result instead.
constexpr int PS_ENDCAP_ROUND = 0x00000000;
constexpr int PS_ENDCAP_SQUARE = 0x00000100;
constexpr int PS_ENDCAP_FLAT = 0x00000200;
constexpr int PS_ENDCAP_MASK = 0x00000F00;
constexpr int PS_JOIN_ROUND = 0x00000000;
constexpr int PS_JOIN_BEVEL = 0x00001000;
constexpr int PS_JOIN_MITER = 0x00002000;
constexpr int PS_JOIN_MASK = 0x0000F000;
constexpr int PS_COSMETIC = 0x00000000;
constexpr int PS_GEOMETRIC = 0x00010000;
constexpr int PS_TYPE_MASK = 0x000F0000;

// ---- brushes -------------------------------------------------------------
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = 1;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;
constexpr UINT BS_DIBPATTERN = 5;
constexpr UINT BS_DIBPATTERNPT = 6;
// Zero is a real hatch, so a zeroed lbHatch in a BS_HATCHED brush means horizontal lines, not "no
// hatch".
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// ---- background modes, mix modes, raster operations ----------------------
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Each R2 code minus one is a four-bit truth table, where bit (2 * pen + dest) is the result.
// R2_COPYPEN is 13, and 12 is binary 1100: the result is 1 exactly where the pen is 1. R2_XORPEN
// is 7, and 6 is binary 0110: 1 where pen and destination differ.
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// Bits 16 to 23 hold the truth table of the operation, with bit (4 * pattern + 2 * source + dest)
// as the result. Written as whole bytes, pattern is 0xF0, source 0xCC and destination 0xAA, so a
// code can be checked by hand: SRCAND is 0xCC & 0xAA = 0x88, and SRCINVERT is 0xCC ^ 0xAA = 0x66.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
// PATCOPY, PATINVERT, DSTINVERT, BLACKNESS and WHITENESS do not read the source, so they suit
// PatBlt, which has none. PATPAINT does read it: 0xF0 | ~0xCC | 0xAA gives 0xFB.
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
// This and CAPTUREBLT are flags OR-ed onto an operation, not operations. SRCCOPY | CAPTUREBLT is
// 0x40CC0020, so mask with 0x00FFFFFF before comparing with SRCCOPY.
constexpr DWORD NOMIRRORBITMAP = 0x80000000;
constexpr DWORD CAPTUREBLT = 0x40000000;

constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
// The STRETCH_ names are second spellings of the four modes above, with equal values.
constexpr int STRETCH_ANDSCANS = 1;
constexpr int STRETCH_ORSCANS = 2;
constexpr int STRETCH_DELETESCANS = 3;
constexpr int STRETCH_HALFTONE = 4;

// The fill modes differ where outlines overlap. With two nested squares drawn in the same
// direction, ALTERNATE leaves the inner one as a hole and WINDING fills both.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

constexpr int AD_COUNTERCLOCKWISE = 1;
constexpr int AD_CLOCKWISE = 2;

// ---- text ------------------------------------------------------------------
constexpr UINT TA_NOUPDATECP = 0;
// With this bit set, text output ignores the x and y passed in, starts at the DC's current
// position (see MoveToEx) and moves that position on past the text.
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
// TA_CENTER (6) contains the TA_RIGHT bit (2), and TA_BASELINE (24) contains the TA_BOTTOM bit
// (8). Compare the whole field, as in (align & TA_CENTER) == TA_CENTER; a plain test for TA_RIGHT
// is also true for centred text.
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT TA_RTLREADING = 256;
// Works out to 24 | 6 | 1 | 256 = 0x11F. TA_RIGHT and TA_BOTTOM need no mention because their bits
// are already inside TA_CENTER and TA_BASELINE.
constexpr UINT TA_MASK = TA_BASELINE | TA_CENTER | TA_UPDATECP | TA_RTLREADING;

// Fills the rectangle passed to ExtTextOut with the background colour, whatever the background
// mode; with a count of 0 the call is a plain solid fill.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
constexpr UINT ETO_GLYPH_INDEX = 0x0010;
constexpr UINT ETO_RTLREADING = 0x0080;
constexpr UINT ETO_IGNORELANGUAGE = 0x1000;

constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
// DT_VCENTER and DT_BOTTOM take effect only together with DT_SINGLELINE.
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
// With DT_TABSTOP, bits 8 to 15 of the format carry the tab width and stop being flags. A width of
// 4 is 0x0400, the same bit as DT_CALCRECT, so the flags from DT_NOCLIP to DT_END_ELLIPSIS cannot
// be combined with it.
constexpr UINT DT_TABSTOP = 0x00000080;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_EXTERNALLEADING = 0x00000200;
// Measures instead of drawing and writes the size back into the caller's rectangle. For wrapped
// text the width is kept and the bottom moves, so set the width before the call.
constexpr UINT DT_CALCRECT = 0x00000400;
// Without this flag "&" is markup: "A&B" shows as AB with the B underlined, and "&&" shows one
// ampersand. Set it for file names and user text.
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_INTERNAL = 0x00001000;
constexpr UINT DT_EDITCONTROL = 0x00002000;
constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;
constexpr UINT DT_MODIFYSTRING = 0x00010000;
constexpr UINT DT_RTLREADING = 0x00020000;
constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
constexpr UINT DT_NOFULLWIDTHCHARBREAK = 0x00080000;
constexpr UINT DT_HIDEPREFIX = 0x00100000;
constexpr UINT DT_PREFIXONLY = 0x00200000;

// ---- fonts -----------------------------------------------------------------
constexpr int LF_FACESIZE = 32;
constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_EXTRALIGHT = 200;
constexpr int FW_LIGHT = 300;
constexpr int FW_NORMAL = 400;
constexpr int FW_REGULAR = 400;
constexpr int FW_MEDIUM = 500;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_DEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr int FW_EXTRABOLD = 800;
constexpr int FW_HEAVY = 900;
constexpr int FW_BLACK = 900;

// ANSI_CHARSET is 0 and DEFAULT_CHARSET is 1, so a zeroed LOGFONT asks for ANSI, not for the
// default set.
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE HANGUL_CHARSET = 129;
constexpr BYTE GB2312_CHARSET = 134;
constexpr BYTE CHINESEBIG5_CHARSET = 136;
constexpr BYTE OEM_CHARSET = 255;

constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_STRING_PRECIS = 1;
constexpr BYTE OUT_CHARACTER_PRECIS = 2;
constexpr BYTE OUT_STROKE_PRECIS = 3;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE OUT_DEVICE_PRECIS = 5;
constexpr BYTE OUT_RASTER_PRECIS = 6;
constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
constexpr BYTE OUT_OUTLINE_PRECIS = 8;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_CHARACTER_PRECIS = 1;
constexpr BYTE CLIP_STROKE_PRECIS = 2;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE CLEARTYPE_QUALITY = 5;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
// The family fills the high nibble and the pitch the low two bits of one byte, so they are OR-ed:
// FF_SWISS | VARIABLE_PITCH is 0x22.
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;
// The low bits of tmPitchAndFamily do not mean what they mean in lfPitchAndFamily: bit 0x01 is
// FIXED_PITCH in a request but marks a proportional font in the metrics. A proportional TrueType
// Swiss face reports 0x27, a fixed-pitch TrueType Modern face 0x36.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;   // set for variable-pitch fonts, as on Windows
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;
constexpr BYTE TMPF_DEVICE = 0x08;

// ---- mapping modes and device caps -----------------------------------------
constexpr int MM_TEXT = 1;
// From here to MM_TWIPS units are physical and y grows upwards, unlike MM_TEXT, where a unit is a
// pixel and y grows downwards. In MM_LOENGLISH a point one inch below the origin has y = -100.
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
// Only this mode and MM_ANISOTROPIC let the caller set extents. Here the viewport extent is
// adjusted to keep both axes at one scale, so set the window extent first.
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

constexpr int DRIVERVERSION = 0;
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMBRUSHES = 16;
constexpr int NUMPENS = 18;
constexpr int NUMFONTS = 22;
constexpr int NUMCOLORS = 24;
constexpr int CURVECAPS = 28;
constexpr int LINECAPS = 30;
constexpr int POLYGONALCAPS = 32;
constexpr int TEXTCAPS = 34;
constexpr int CLIPCAPS = 36;
constexpr int RASTERCAPS = 38;
constexpr int ASPECTX = 40;
constexpr int ASPECTY = 42;
constexpr int ASPECTXY = 44;
// Pixels per logical inch, used to turn points into font heights: 9 points at 96 per inch is 9 *
// 96 / 72 = 12, stored in lfHeight as -12 for a character height.
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;
// On printers the PHYSICAL values describe the whole sheet, while HORZRES and VERTRES cover the
// printable part. Device point (0,0) is the corner of the printable part, so subtract the offsets
// to place something relative to the paper edge.
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;
constexpr int SCALINGFACTORX = 114;
constexpr int SCALINGFACTORY = 115;
constexpr int VREFRESH = 116;
// Vertical comes before horizontal here, the reverse of HORZRES and VERTRES.
constexpr int DESKTOPVERTRES = 117;
constexpr int DESKTOPHORZRES = 118;
constexpr int BLTALIGNMENT = 119;
constexpr int SHADEBLENDCAPS = 120;

// These are answers to GetDeviceCaps(TECHNOLOGY), not DrawText flags, although the prefix is
// shared: DT_RASDISPLAY and DT_CENTER are both 1.
constexpr int DT_PLOTTER = 0;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BITMAP64 = 0x0008;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_STRETCHBLT = 0x0800;
constexpr int RC_STRETCHDIB = 0x2000;
constexpr int CC_CIRCLES = 0x0001;
constexpr int CC_PIE = 0x0002;
constexpr int CC_CHORD = 0x0004;
constexpr int CC_ELLIPSES = 0x0008;
constexpr int CC_WIDE = 0x0010;
constexpr int CC_STYLED = 0x0020;
constexpr int CC_ROUNDRECT = 0x0100;

// ---- regions and clipping ----------------------------------------------------
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
// Order matters for this mode alone: the result is the first region minus the second. RGN_COPY
// uses just the first.
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
// Region calls return this family of values, and only 0 is failure. An empty result is NULLREGION
// (1), so a truth test tells success from failure but not empty from filled.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// ---- edges (DrawEdge) ----------------------------------------------------------
constexpr UINT BDR_RAISEDOUTER = 0x0001;
constexpr UINT BDR_SUNKENOUTER = 0x0002;
constexpr UINT BDR_RAISEDINNER = 0x0004;
constexpr UINT BDR_SUNKENINNER = 0x0008;
constexpr UINT BDR_OUTER = BDR_RAISEDOUTER | BDR_SUNKENOUTER;
constexpr UINT BDR_INNER = BDR_RAISEDINNER | BDR_SUNKENINNER;
// An edge joins one outer and one inner line. Raised (5) and sunken (10) use the same kind twice;
// etched (6) and bump (9) mix them, which gives the groove and the ridge.
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
constexpr UINT BF_TOPLEFT = BF_TOP | BF_LEFT;
constexpr UINT BF_TOPRIGHT = BF_TOP | BF_RIGHT;
constexpr UINT BF_BOTTOMLEFT = BF_BOTTOM | BF_LEFT;
constexpr UINT BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr UINT BF_MIDDLE = 0x0800;
constexpr UINT BF_SOFT = 0x1000;
// Makes DrawEdge shrink the caller's rectangle to the area inside the edge, which is why that
// function takes a non-const RECT.
constexpr UINT BF_ADJUST = 0x2000;
constexpr UINT BF_FLAT = 0x4000;
constexpr UINT BF_MONO = 0x8000;

// ---- gradients -------------------------------------------------------------------
constexpr ULONG GRADIENT_FILL_RECT_H = 0x00;
constexpr ULONG GRADIENT_FILL_RECT_V = 0x01;
// The mode decides how GradientFill reads its untyped mesh: GRADIENT_TRIANGLE records for this
// one, GRADIENT_RECT records for the two rectangle modes.
constexpr ULONG GRADIENT_FILL_TRIANGLE = 0x02;

// ---- bitmaps and device-independent bitmaps ----------------------------------------
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;

// DrawIconEx flags
constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;
constexpr UINT DI_COMPAT = 0x0004;
constexpr UINT DI_DEFAULTSIZE = 0x0008;

// ---- records -------------------------------------------------------------------
struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;       // x is the width; y unused
    COLORREF lopnColor;
};
struct EXTLOGPEN {
    DWORD elpPenStyle;
    DWORD elpWidth;
    UINT elpBrushStyle;
    COLORREF elpColor;
    ULONG_PTR elpHatch;
    DWORD elpNumEntries;
    // Variable-length tail: the record really holds elpNumEntries values. A pen with four entries
    // needs three DWORDs beyond sizeof(EXTLOGPEN), so ask GetObject for the size before
    // allocating.
    DWORD elpStyleEntry[1];
};
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;     // hatch style, or the HBITMAP of a pattern brush
};
struct LOGFONT {
    LONG lfHeight;         // < 0: character height; > 0: cell height; 0: default
    LONG lfWidth;
    LONG lfEscapement;     // tenths of a degree, counterclockwise
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // The limit is in bytes, so 31 bytes of text fit. A CJK character usually takes three in
    // UTF-8, which leaves room for ten; cut longer names at a character boundary.
    CHAR lfFaceName[LF_FACESIZE];   // UTF-8, NUL-terminated
};
using LOGFONTA = LOGFONT;
using PLOGFONT = LOGFONT*;
using LPLOGFONT = LOGFONT*;
using LPLOGPEN = LOGPEN*;
using LPLOGBRUSH = LOGBRUSH*;

// tmHeight is tmAscent + tmDescent, and tmInternalLeading lies inside it. With height 16 and
// internal leading 3 the character height is 13, matching lfHeight = -13. Lines are spaced by
// tmHeight + tmExternalLeading.
struct TEXTMETRIC {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using LPTEXTMETRIC = TEXTMETRIC*;

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    // Bytes per row, padding included. Windows pads rows of a device-dependent bitmap to 2 bytes
    // but DIB rows to 4: a 1-bit row of 10 pixels takes 2 bytes in one and 4 in the other, so do
    // not copy between them as one block.
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};
using LPBITMAP = BITMAP*;

// The caller sets biSize before passing the record on. Rows are padded to 4 bytes, ((biWidth *
// biBitCount + 31) / 32) * 4: 5 pixels at 24 bits give 16 bytes, not 15. Use the absolute value of
// biHeight when sizing a buffer.
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;         // > 0: bottom-up rows; < 0: top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    // Zero means the full table for depths up to 8 bits, so 256 entries at 8 bits, not an absent
    // table.
    DWORD biClrUsed;
    DWORD biClrImportant;
};
// Blue comes first, the reverse of COLORREF, which keeps red in its low byte. Swap red and blue
// when converting; a cast gives wrong colours.
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // First entry of a longer table. An 8-bit image needs 40 + 256 * 4 = 1064 bytes and a 1-bit
    // one 48, while a plain BITMAPINFO is 44, so allocate for the table whenever the depth is 8 or
    // less.
    RGBQUAD bmiColors[1];
};
using LPBITMAPINFO = BITMAPINFO*;

using COLOR16 = USHORT;
// Channels are 16 bits wide with the 8-bit value in the high byte: 0x80 is stored as 0x8000.
// Unshifted values come out almost black.
struct TRIVERTEX {
    LONG x;
    LONG y;
    COLOR16 Red;           // 0x0000 - 0xff00
    COLOR16 Green;
    COLOR16 Blue;
    COLOR16 Alpha;
};
// The fields are indices into the vertex array, not coordinates; {0, 1} spans the first two
// vertices.
struct GRADIENT_RECT {
    ULONG UpperLeft;
    ULONG LowerRight;
};
struct GRADIENT_TRIANGLE {
    ULONG Vertex1;
    ULONG Vertex2;
    ULONG Vertex3;
};

// ---- flat functions ------------------------------------------------------------------
// Objects
HGDIOBJ GetStockObject(int index);
// Select an object out of its DC before deleting it. Stock objects and system colour brushes
// belong to the system and are not the caller's to delete.
BOOL DeleteObject(HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, LPVOID buffer);
DWORD GetObjectType(HGDIOBJ object);
// For other objects the result is the previous one, to be kept and selected back later. The region
// result is just a small code, so it must not be treated as a handle to restore.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);   // regions: returns the region type cast to HGDIOBJ
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HFONT CreateFontIndirect(const LOGFONT* font);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
// Pass the DC that will be shown, not a fresh memory DC: the latter starts with a 1 by 1
// monochrome bitmap, and a bitmap compatible with it is monochrome too.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// Device-independent bits: 1, 4, 8 (with colour table), 24 and 32 bits per
// pixel, BI_RGB, rows bottom-up for a positive biHeight. GetDIBits writes 1, 24
// or 32 bits per pixel; with bits null it fills in the header only.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);
BOOL GetBitmapDimensionEx(HBITMAP bitmap, SIZE* size);
// An id travels inside the pointer itself, so check for one before reading the name as text. The
// caller owns the bitmap and frees it with DeleteObject.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);   // name or MAKEINTRESOURCE(id)
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

// Bitmap resources: the resource module installs a loader that gives the
// encoded image file (BMP or PNG) of a bitmap resource id; LoadBitmap decodes it.
using BitmapResourceLoader = bool (*)(UINT id, const char* name, const unsigned char** data, size_t* size);
namespace win32 {
// Install the loader before the first LoadBitmap that needs a resource, since that is where
// LoadBitmap gets its encoded data.
void SetBitmapResourceLoader(BitmapResourceLoader loader);
}

// Regions
HRGN CreateRectRgn(int left, int top, int right, int bottom);
// Right and bottom edges are outside the region: (0,0)-(10,10) covers pixels 0 to 9, and
// PtInRegion at (10,10) is false.
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
// All polygons' points lie end to end and counts says where each stops: two triangles are six
// points with counts {3, 3}.
HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode);
// dest must already be a valid region, whose old contents are replaced; an empty CreateRectRgn
// will do. It may also be one of the sources.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
BOOL EqualRgn(HRGN a, HRGN b);
int OffsetRgn(HRGN rgn, int dx, int dy);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* rect);
int GetRgnBox(HRGN rgn, RECT* rect);
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC hdc, HRGN rgn);
BOOL PaintRgn(HDC hdc, HRGN rgn);

// Device contexts
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
// A positive savedDC is a level returned by SaveDC, a negative one counts back from the latest.
// After saves that returned 1, 2 and 3, restoring 1 also drops 2 and 3, while -1 undoes only the
// last.
BOOL RestoreDC(HDC hdc, int savedDC);
int GetDeviceCaps(HDC hdc, int index);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
// Besides text backgrounds, this colours blits from a monochrome bitmap to a colour DC: 1 bits
// take the background colour and 0 bits the text colour.
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int mode);
int GetROP2(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
int SetArcDirection(HDC hdc, int direction);
int GetArcDirection(HDC hdc);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous);
BOOL GetBrushOrgEx(HDC hdc, POINT* origin);
COLORREF SetDCBrushColor(HDC hdc, COLORREF color);
COLORREF SetDCPenColor(HDC hdc, COLORREF color);
COLORREF GetDCBrushColor(HDC hdc);
COLORREF GetDCPenColor(HDC hdc);

// Coordinates
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous);
// The window origin is in logical units, the viewport origin in device units: device = (logical -
// window origin) * viewport extent / window extent + viewport origin. In MM_TEXT with window
// origin (0,100) and viewport origin (10,20), logical (5,130) lands on (15,50).
BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* previous);
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, POINT* previous);
BOOL GetViewportOrgEx(HDC hdc, POINT* origin);
BOOL GetWindowOrgEx(HDC hdc, POINT* origin);
BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* previous);
BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* previous);
BOOL GetViewportExtEx(HDC hdc, SIZE* extent);
BOOL GetWindowExtEx(HDC hdc, SIZE* extent);
BOOL ScaleViewportExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, SIZE* previous);
BOOL ScaleWindowExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, SIZE* previous);
BOOL LPtoDP(HDC hdc, POINT* points, int count);
BOOL DPtoLP(HDC hdc, POINT* points, int count);

// Clipping
int SelectClipRgn(HDC hdc, HRGN rgn);
// The region is read in device coordinates and copied, so the caller still owns it. A null region
// is meaningful only with RGN_COPY, where it removes the clip.
int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode);
// Takes logical coordinates, unlike the region calls above, and can only narrow the clip. Bracket
// it with SaveDC and RestoreDC to get the wider clip back.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC hdc, int dx, int dy);
int GetClipBox(HDC hdc, RECT* rect);
int GetClipRgn(HDC hdc, HRGN rgn);
// The system clip of a DC (a paint DC's update region, the visible part of a
// window DC) in the DC's device coordinates, copied into `rgn`: 1 when the DC
// has one, 0 when it may draw on its whole surface (rgn left as it is), -1 on
// a bad handle.
int GetSystemClipRgn(HDC hdc, HRGN rgn);
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* rect);

// Lines and shapes
BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
BOOL GetCurrentPositionEx(HDC hdc, POINT* point);
// The end point is not drawn, though it becomes the current position: from (0,0) to (10,0) pixels
// 0 to 9 are painted. This lets joined segments avoid painting a shared point twice, which matters
// with R2_XORPEN.
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count);
BOOL PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD polylines);
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
// The start and end points need not lie on the curve; they fix rays from the centre, and the arc
// runs between them in the DC's arc direction.
BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);

// Paths
BOOL BeginPath(HDC hdc);
// Between BeginPath and this call, shapes are recorded rather than painted. The path can be used
// only once it is closed here.
BOOL EndPath(HDC hdc);
BOOL AbortPath(HDC hdc);
BOOL CloseFigure(HDC hdc);
HRGN PathToRegion(HDC hdc);
BOOL StrokePath(HDC hdc);
BOOL FillPath(HDC hdc);
// Stroking or filling uses up the path, so StrokePath followed by FillPath finds nothing to fill;
// this call does both at once.
BOOL StrokeAndFillPath(HDC hdc);

// Fills and blits
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);   // brush may be (HBRUSH)(COLOR_xxx + 1)
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
// Drawn by XOR, so a second call with the same rectangle erases it. Keep the calls paired.
BOOL DrawFocusRect(HDC hdc, const RECT* rect);
BOOL DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC hdc, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC hdc, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int srcWidth, int srcHeight, DWORD rop);
BOOL GradientFill(HDC hdc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker, UINT flags);

// Text
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx);
int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format);
BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, SIZE* size);
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size);
// dx receives running totals, not single advances as ExtTextOut's dx holds. For "abc" with widths
// 7, 7 and 6 it gets 7, 14, 20, and a maxExtent of 15 sets fit to 2.
BOOL GetTextExtentExPoint(HDC hdc, LPCSTR text, int count, int maxExtent, INT* fit, INT* dx, SIZE* size);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);
int GetTextFace(HDC hdc, int count, LPSTR face);
// widths needs last - first + 1 entries, as both ends are included: 'A' to 'Z' fills 26.
BOOL GetCharWidth32(HDC hdc, UINT first, UINT last, INT* widths);
BOOL GetCharWidth(HDC hdc, UINT first, UINT last, INT* widths);

// Font enumeration: the faces that fonts may name: the Windows faces that
// this layer maps onto installed fonts (細明體, 新細明體, 標楷體, 宋体, Arial,
// ...) and every installed family. The callback receives an ENUMLOGFONTEX and
// a NEWTEXTMETRICEX (through their first members); returning 0 stops.
constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD DEVICE_FONTTYPE = 0x0002;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;
struct ENUMLOGFONTEX {
    // Must stay the first member: the callback is handed a LOGFONT pointer and casts it to the
    // whole record.
    LOGFONT elfLogFont;
    BYTE elfFullName[64];
    BYTE elfStyle[32];
    BYTE elfScript[32];
};
struct NEWTEXTMETRIC {
    TEXTMETRIC tm;
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};
struct FONTSIGNATURE {
    DWORD fsUsb[4];
    DWORD fsCsb[2];
};
struct NEWTEXTMETRICEX {
    // First member for the same reason, as is tm inside it, so the callback's TEXTMETRIC pointer
    // also addresses this record. The height is reached as ntmTm.tm.tmHeight.
    NEWTEXTMETRIC ntmTm;
    FONTSIGNATURE ntmFontSig;
};
using FONTENUMPROC = int (CALLBACK*)(const LOGFONT* logFont, const TEXTMETRIC* metrics, DWORD fontType, LPARAM lParam);
// `filter`: lfFaceName empty for every face, else only that face; lfCharSet is not used.
int EnumFontFamiliesEx(HDC hdc, LOGFONT* filter, FONTENUMPROC proc, LPARAM lParam, DWORD flags);
