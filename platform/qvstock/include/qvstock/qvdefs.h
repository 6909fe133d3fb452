#pragma once
// Numbers and records of the quote layer: field ids, tick kinds, quote
// notification kinds and records, stored data kinds, information tables,
// extended attributes, frequencies and the binary records that the quote
// libraries hand out. docs/quote-catalogue.md says what each one means.
#include "win32/types.h"

#include <cstddef>
#include <cstdint>

// ---- missing values ---------------------------------------------------------
inline constexpr int QV_MISSING = static_cast<int>(0x80000000u);
inline constexpr double QV_MISSING_DBL = -2147483648.0;
inline bool QVIsMissing(int v) { return v == QV_MISSING; }

// Format flags of GetFieldString and GetTickFieldString.
inline constexpr int QVFMT_PLAIN = 0;      // value as the field shows it
inline constexpr int QVFMT_SIGNED = 1;     // a leading '+' on positive changes
inline constexpr int QVFMT_PERCENT = 2;    // ratios with a trailing '%'

// ---- quote and tick field ids -------------------------------------------------
enum QVField : int {
    FID_CODE = 1, FID_NAME = 2, FID_TRADE_DATE = 3, FID_STATUS = 5,
    FID_REF = 6, FID_OPEN = 7, FID_HIGH = 8, FID_LOW = 9, FID_LIMIT_UP = 10, FID_LIMIT_DOWN = 11,
    FID_TRADE_MODE = 12, FID_REF_VOLUME = 13, FID_SIDE1_VOLUME = 14, FID_SIDE2_VOLUME = 15, FID_ODD_VOLUME = 16,
    FID_BID1 = 17, FID_BID5 = 21, FID_BIDVOL1 = 22, FID_BIDVOL5 = 26,
    FID_ASK1 = 27, FID_ASK5 = 31, FID_ASKVOL1 = 32, FID_ASKVOL5 = 36,
    FID_SETTLEMENT = 39,
    FID_STAT_BID_VOLUME = 40, FID_STAT_BID_ORDERS = 41, FID_STAT_ASK_VOLUME = 42, FID_STAT_ASK_ORDERS = 43,
    FID_ORDER_PRICE = 44,
    FID_MEMBER_BID_TRADES = 54, FID_MEMBER_ASK_TRADES = 55,   // tick kind 4: members' trades at the bid, at the ask
    FID_TIME = 47, FID_PRICE = 48, FID_BID = 49, FID_ASK = 50, FID_VOLUME = 51, FID_TOTAL_VOLUME = 52, FID_SIDE = 53,
    FID_ADVANCING = 56, FID_DECLINING = 57, FID_UNCHANGED = 58, FID_LIMIT_UP_COUNT = 59, FID_LIMIT_DOWN_COUNT = 60,
    FID_TURNOVER = 61, FID_BROKER_CODE = 68, FID_BROKER_QTY = 69, FID_LEVEL_SIDE = 71,
    FID_BOOK_BID_VOLUME = 72, FID_BOOK_BID_ORDERS = 73, FID_BOOK_ASK_VOLUME = 74, FID_BOOK_ASK_ORDERS = 75,
    FID_AVG_PRICE = 77, FID_CHANGE = 78, FID_CHANGE_RATIO = 79, FID_SIDE2_SHARE = 80, FID_PREV_PRICE = 82,
    FID_PREV_HIGH = 83, FID_PREV_LOW = 84, FID_TRIAL_PRICE = 85, FID_OPEN_INTEREST = 96,
    FID_STAT_TRADE_VOLUME = 97, FID_STAT_TRADE_COUNT = 98, FID_TICK_TEXT = 99,
    FID_BEST_BID_VOLUME = 101, FID_BEST_ASK_VOLUME = 102, FID_MID_PRICE = 103, FID_TIME_TEXT = 104,
    FID_BID5_TOTAL = 106, FID_ASK5_TOTAL = 107, FID_OPT_INNER_VALUE = 114,
    FID_AVG_BID_ORDER = 117, FID_AVG_ASK_ORDER = 118, FID_AVG_TRADE = 119,
    FID_FIRST_DAY = 124, FID_SECOND_DAY = 125, FID_TRADE_GLYPHS = 126, FID_VOLUME_UNIT = 128,
    FID_AREA_CODE = 136,
    FID_OPT_DELTA = 137, FID_OPT_GAMMA = 138, FID_OPT_THETA = 139, FID_OPT_VEGA = 140, FID_OPT_IMPLIED_VOL = 141,
    FID_OPT_RHO = 142, FID_OPT_THEORY = 143, FID_OPT_INTRINSIC = 144,
    FID_RANK_BID = 149, FID_RANK_ASK = 150, FID_OPT_TIME_VALUE = 151,
    FID_NAME_EN = 155, FID_NAME_SHORT = 156, FID_NAME_FULL = 157, FID_INDUSTRY = 158,
    FID_FOREIGN_RATIO = 159, FID_VOLUME_RATIO = 160, FID_EST_VOLUME = 163, FID_CODE_NAME = 164,
    FID_ADV_COUNT = 165, FID_DECL_COUNT = 166, FID_MINUTE_GLYPHS = 168, FID_TRIAL_BID = 170, FID_TRIAL_ASK = 171,
    FID_EMG_VOLUME_UNIT = 176, FID_PREV_FOREIGN_RATIO = 177, FID_COMMODITY = 184, FID_RATE = 185,
    FID_IMPLIED_BID = 193, FID_IMPLIED_BID_VOLUME = 194, FID_IMPLIED_ASK = 195, FID_IMPLIED_ASK_VOLUME = 196,
    FID_NOTE_TEXT = 197, FID_NOTE_TRADE = 198,
    // change ratios over the week, the month and the quarter so far: the last
    // price (the reference before the day's first trade) against the close of
    // the last trading day before the period began, hundredths of a percent
    FID_WEEK_CHANGE_RATIO = 199, FID_MONTH_CHANGE_RATIO = 200, FID_QUARTER_CHANGE_RATIO = 201,
    FID_RIGHT = 207, FID_UNDERLYING = 208, FID_STRIKE = 210, FID_LAST_TRADING_DATE = 211,
    FID_UNDERLYING_VOL = 219, FID_MARKET_CATEGORY = 225,
    // trade ticks of the bills market's deal series: deal number, kind (1-5), class (1-2), days to
    // maturity, record status (1 replaces the deal's values, 2 cancels the deal)
    FID_DEAL_NUMBER = 220, FID_DEAL_KIND = 221, FID_DEAL_CLASS = 222, FID_DEAL_DAYS = 223, FID_DEAL_STATUS = 224,
    FID_ODD_BID = 226, FID_ODD_ASK = 227, FID_ODD_PRICE = 228, FID_ODD_LAST_VOLUME = 229,
    FID_DEEP_BID = 251, FID_DEEP_ASK = 252, FID_DAYS_LEFT = 254, FID_RANK_VALUE = 255, FID_RANK_MEMBERS = 256,
    FID_RANK_NAME = 258, FID_BOOK10_BID_VOLUME = 259, FID_BOOK10_ASK_VOLUME = 260,
    FID_WRT_GEARING = 261, FID_WRT_EFFECTIVE_GEARING = 262, FID_WRT_BREAK_EVEN = 263, FID_WRT_PREMIUM = 264,
    FID_UNDERLYING_PRICE = 268, FID_UNDERLYING_CHANGE = 269, FID_UNDERLYING_RATIO = 270,
    FID_WRT_ANALYSIS_VALUE = 320,   // a warrant's return rate (%) at given analysis inputs (GetWarrantFieldString)
    FID_TRADE_COUNT = 311, FID_ACC_BID_VOLUME = 347, FID_ACC_ASK_VOLUME = 348,
    FID_REGULAR_VOLUME = 349, FID_OTHER_VOLUME = 350,
    FID_LIMIT_UP_BID_VOLUME = 351, FID_LIMIT_UP_BID_ORDERS = 352,
    FID_LIMIT_DOWN_ASK_VOLUME = 353, FID_LIMIT_DOWN_ASK_ORDERS = 354,
    FID_COMBO_BID1 = 397, FID_COMBO_BIDVOL1 = 402, FID_COMBO_ASK1 = 407, FID_COMBO_ASKVOL1 = 412,
    FID_TRIAL_TIME = 467, FID_TRIAL_PRICE_ALT = 468, FID_TRIAL_VOLUME = 469, FID_TRIAL_TOTAL = 470,
    FID_TRIAL_SIDE = 473, FID_TRIAL_CHANGE = 479, FID_TRIAL_RATIO = 480,
    FID_MIN_OPEN = 511, FID_MIN_HIGH = 512, FID_MIN_LOW = 513, FID_MIN_PRICE = 514, FID_MIN_VOLUME = 515, FID_MIN_BASIS = 518,
    FID_HK_LOT = 520, FID_HK_SPREAD = 521, FID_HK_VCM_REF = 522, FID_HK_VCM_LOW = 523, FID_HK_VCM_HIGH = 524,
    FID_HK_CAS_REF = 525, FID_HK_SHORT_SELL = 526, FID_HK_NOMINAL = 527, FID_HK_IEP = 528, FID_HK_IEV = 529,
    FID_HK_PREV_CLOSE = 530, FID_HK_CURRENCY = 531,
    FID_TICK_DATE = 535, FID_ENTITLEMENT = 714,
    FID_SIGNAL_TARGET = 108,   // signal ticks (kinds 24, 25): id of the stock the signal is about (text)
};
inline constexpr int QV_FIELD_COUNT = 1024;     // field ids are below this

// Symbol-table lookup fields (CSymbolTableMgr)
inline constexpr int SYMFLD_EXISTS = 1, SYMFLD_NAME = 2, SYMFLD_TYPE = 110, SYMFLD_SUBTYPE = 111, SYMFLD_EXCH = 112;

// Status codes of FID_STATUS
inline constexpr int QVSTATUS_TRADING = 48, QVSTATUS_NOT_OPEN = 49, QVSTATUS_HALTED = 50,
                     QVSTATUS_PREOPEN = 52, QVSTATUS_CLOSING_AUCTION = 53,
                     QVSTATUS_LOCKED_UP = 10, QVSTATUS_LOCKED_DOWN = 11;

// ---- tick kinds ---------------------------------------------------------------
enum QVTickKind : int {
    TICK_TRADE = 1, TICK_MARKET_STATS = 2, TICK_PRICE_LEVELS = 3, TICK_SIDE_VOLUME = 5, TICK_MINUTE_STATS = 8,
    TICK_BROKER_QUEUE = 9,
    // the Hong Kong broker queue as one run of numbers in field 48, a row
    // each (the stepped layout: level counts, best prices, each level's
    // volume and orders, each level's broker count, then the brokers)
    TICK_BROKER_STEPS = 10,
    TICK_ADV_DECL = 26, TICK_NOTES = 28, TICK_BID_QUEUE = 30, TICK_ASK_QUEUE = 31,
    // single orders entering the best bid or ask of a Shanghai or Shenzhen
    // share: time, price, lots, the row's list position (198) and side
    TICK_SINGLE_ORDERS = 32,
    TICK_TRIAL = 48, TICK_CLOSE_TRIAL = 49,   // trial matches of every auction of the day, of the closing auction
    TICK_MINUTE_SERIES = 50, TICK_MINUTE_BARS = 51,
    TICK_SIGNAL_UP = 24, TICK_SIGNAL_DOWN = 25,   // signals of an alert symbol
    // an index's statistics of regular trading alone: the parts of its two
    // other sub-markets (market statistics' columns), the inner and outer
    // volumes and the member counts
    TICK_SUB_MARKET1 = 36, TICK_SUB_MARKET2 = 37, TICK_REGULAR_SIDES = 44, TICK_REGULAR_ADV_DECL = 45,
    // an index's trade statistics (market statistics' columns): the whole
    // market, and its trades at the bid and at the ask
    TICK_STATS_WHOLE = 33, TICK_STATS_AT_BID = 34, TICK_STATS_AT_ASK = 35,
    // an index's members, one row a minute: their trades at the bid and at
    // the ask, their counts by state, their volumes by state, and their
    // books at the best price and behind it
    TICK_MEMBER_TRADES = 4, TICK_MEMBER_COUNTS = 6, TICK_MEMBER_VOLUMES = 7, TICK_MEMBER_BEST_BOOK = 19,
    TICK_MEMBER_DEEP_BOOK = 20,
    // tick by tick: every trade with its symbol, its incoming order's number
    // and mark (39); the day's order statistics, one row a book change (40);
    // each trade's fills against the resting orders it met (42); the book's
    // resting orders one by one, replaced as a whole (43); the best prices of
    // the symbol, or of each member of an index, replaced as a whole (53).
    // Kinds replaced as a whole are announced as changed kinds, not reloads:
    // their readers read them again whole.
    TICK_HT_TRADES = 39, TICK_HT_ORDER_STATS = 40, TICK_HT_FILLS = 42, TICK_HT_BOOK_ORDERS = 43, TICK_HT_BEST = 53,
    // the companion of the weighted index ("TSEADV.TW"): one row each,
    // replaced every second of the index's session, its statistics at that
    // second in the columns of the index's own kinds: the index's last trade
    // (as kind 1, field 51 the volume of that trade), the members' trades
    // (kind 4), side volumes (kind 5), book totals (kind 8), books at the
    // best prices (19) and behind them (20), the members by state (6), their
    // volumes by state (7), advancing and declining issues (26)
    TICK_SNAP_TRADE = 11, TICK_SNAP_MEMBER_TRADES = 12, TICK_SNAP_SIDE_VOLUME = 13, TICK_SNAP_BOOK = 14,
    TICK_SNAP_BEST_BOOK = 15, TICK_SNAP_DEEP_BOOK = 16, TICK_SNAP_COUNTS = 17, TICK_SNAP_VOLUMES = 18,
    TICK_SNAP_ADV_DECL = 23,
    // a mainland index's equal-weight line, a row with each of its trades
    // (the columns of kind 11)
    TICK_EQUAL_WEIGHT = 11,
};
// Field of the tick-by-tick kinds: the number of the incoming order a trade
// or fill belongs to (kinds 39, 42), the price level of a resting order (43).
inline constexpr int FID_ORDER_SEQ = 417;
// The mark of a tick-by-tick trade (field 197) whose incoming order traded
// beyond the best price it met: an order at the market.
inline constexpr const char* QV_MARKET_ORDER_MARK = "M";
// Fields of tick kind 7 (the members' accumulated volumes by their state).
enum QVMemberVolumeField : int {
    FID_MV_ADVANCING = 61, FID_MV_DECLINING = 62, FID_MV_LIMIT_UP = 63, FID_MV_LIMIT_DOWN = 64, FID_MV_UNCHANGED = 65,
};
inline constexpr int QV_TICK_KIND_COUNT = 64;  // tick kinds are below this

// ---- quote notifications (message 1124) ------------------------------------------
inline constexpr UINT WM_QUOTE_NOTIFY = 1124;
enum QVNotifyKind : int {
    VDS_CONNECT_STATE = 0, VDS_SYMBOL_TABLE = 1, VDS_EXCH_SYMBOL_CHANGE = 2, VDS_QUOTE = 3, VDS_QUOTE_TICK = 4,
    VDS_TICK = 5, VDS_TICK_RELOAD = 6, VDS_DB_DATA = 8, VDS_BAR_DATA = 10, VDS_INFO_DATA = 11, VDS_NEWS = 12,
    VDS_GROUP_TYPE = 13, VDS_GROUP = 14, VDS_SPREAD_INFO = 15, VDS_NEWS_SYNC = 16, VDS_NEWS_DAYS = 17,
    VDS_NEWS_HEADLINE = 18, VDS_NEWS_HEADLINES = 19, VDS_STOCK_NEWS = 21, VDS_NEWS_CATEGORY = 23, VDS_BACK_PROGRESS = 26,
    VDS_FIX_PAGE = 24, VDS_TRADE_INFO = 31, VDS_SERVER_TIME = 38, VDS_HIST_DAY = 42, VDS_INVALID = 48,
};
// Connection states carried by VDS_CONNECT_STATE
inline constexpr int VDCONN_UP = 100, VDCONN_DOWN = 101, VDCONN_PULL_FAILED = 102, VDCONN_LOST = 103,
                     VDCONN_SWAP_GROUP = 104, VDCONN_RETRY = 105, VDCONN_UP_PULL = 106, VDCONN_DOWN_PULL = 107,
                     VDCONN_UP_HTTP = 108, VDCONN_DOWN_HTTP = 109;

inline constexpr int QV_NOTIFY_MAX_KINDS = 22;

#pragma pack(push, 4)
// The record of quote notifications about one symbol (kinds 3-6, 8, 10, 42).
struct VDSSymbolRecord {
    char symbol[20];                 // zero-terminated, at most 19 characters
    int32_t count;                   // kinds 3-5: number of tick kinds; kind 6/8/10/42: see the catalogue
    int16_t kinds[QV_NOTIFY_MAX_KINDS];  // from byte 24
    int32_t rows[QV_NOTIFY_MAX_KINDS];   // from byte 68: row count of each kind
    int32_t lastTime, lastPrice, lastVolume, lastTotal, lastSide;   // from byte 156
    char pad[512 - 176];
};
static_assert(sizeof(VDSSymbolRecord) == 512);

// Kind 2: symbols of an exchange changed.
struct VDSExchSymbolChange {
    int32_t count;
    char text[192];
    int16_t exchId;
    char pad[2];
    int32_t updateType;              // 0 or 3 update, 1 add, other remove
};
static_assert(sizeof(VDSExchSymbolChange) == 204);

// Kind 26: background processing progress.
struct VDSBackProgress {
    int32_t total, done, handle, finished;
};
#pragma pack(pop)

// A fixed page of a key (GetFixPageAttr). Type 1 is a screen of characters
// (count characters of one byte, `columns` a line), type 0 a page of fields
// (count fields of `size` bytes: the text, zero padded, then a 16-bit mark: 1
// rising, 2 falling). ReadFixPageField counts in these units.
struct FixPageAttr {
    int32_t type;
    int32_t count;        // units of the page
    int32_t size;         // bytes of a unit
    int32_t columns;      // characters a line (type 1), bytes of a field's text (type 0)
};
static_assert(sizeof(FixPageAttr) == 16);

#pragma pack(push, 2)
// An extended attribute record (ReadExtendAttr, 130 bytes): the record type
// (a fixed-page record 201 to 300, else the attribute group) and a text of
// items separated by blanks: Type="1" V1="0" V2="-1" V3="80" V4="23".
struct ExtendedAttr {
    int16_t type;
    char text[128];       // zero terminated
};
static_assert(sizeof(ExtendedAttr) == 130);
#pragma pack(pop)

// Byte offsets that the windows read
inline constexpr int VDS_OFS_KIND16 = 20;      // kinds 6, 8, 10, 42: 16-bit value
inline constexpr int VDS_OFS_DATE = 24;        // kinds 8, 42: 32-bit date
inline constexpr int VDS_OFS_KINDS = 24;       // kinds 4, 5: 16-bit tick kinds

// ---- stored data kinds (UpdateDBData) ---------------------------------------------
enum QVDBKind : int {
    DB_PVH_20DAYS = 1, DB_PRICE_LEVELS = 2, DB_PVH_PREV_DAY = 9, DB_PROFILE = 15, DB_DAILY_60 = 16, DB_MARGIN = 17,
    DB_RELATED_GROUPS = 35, DB_MEMBERS = 37, DB_MEMBERS2 = 38, DB_DIVIDENDS = 44, DB_SIGNALS = 46, DB_CALENDAR = 47,
};

// ---- information tables (AddInfoData) ---------------------------------------------
enum QVInfoType : int {
    INFO_EMG_BROKERS = 1, INFO_LEVEL_NAMES = 2, INFO_HK_BROKERS = 5, INFO_CATEGORIES = 6, INFO_BROKER_NUMBERS = 7,
    INFO_FIN_INDICATORS = 8, INFO_COMMODITY_INDICATORS = 10, INFO_OPTION_INDICATORS = 11, INFO_MULTIPLIERS = 12,
    INFO_SPREADS = 14, INFO_SPREADS2 = 15, INFO_OPTION_PRODUCTS = 17, INFO_FUTURES_PRODUCTS = 21,
    INFO_MACRO_INDICATORS = 24, INFO_INDUSTRIES = 25, INFO_SECTORS = 26, INFO_TRADING_UNITS = 28,
};
inline constexpr int QV_INFO_TYPE_COUNT = 64;

// ---- extended attribute groups ------------------------------------------------------
enum QVExtAttr : int {
    EXTATTR_OPTION = 3, EXTATTR_AVG_VOLUME = 4, EXTATTR_NO_RATIO_BAR = 7, EXTATTR_BOOK_DEPTH = 8,
    EXTATTR_MARGIN = 9, EXTATTR_MEMBER_GROUP = 10, EXTATTR_INDUSTRY = 11, EXTATTR_MEMBERS = 12,
    EXTATTR_HIDE_BOOK = 15, EXTATTR_RELATED_GROUP = 16, EXTATTR_LINKED_FUTURES = 17, EXTATTR_RELATED_PRODUCTS = 19,
    EXTATTR_SIM_SESSION = 23, EXTATTR_WARRANT = 101, EXTATTR_NO_STRIKE_DISTANCE = 102,
    EXTATTR_WARRANT_GROUP = 103,   // V1: the group that lists the warrants issued on the symbol
};

// ---- frequencies ---------------------------------------------------------------------
enum QVFrequency : int {
    FREQ_TICK = 1, FREQ_MIN1 = 2, FREQ_MIN5 = 3, FREQ_MIN10 = 4, FREQ_MIN15 = 5, FREQ_MIN30 = 6, FREQ_MIN60 = 7,
    FREQ_DAY = 8, FREQ_WEEK = 9, FREQ_MONTH = 10, FREQ_ADJ_DAY = 11, FREQ_ADJ_WEEK = 12, FREQ_ADJ_MONTH = 13,
    FREQ_QUARTER = 14, FREQ_HALF_YEAR = 15, FREQ_YEAR = 16, FREQ_MIN20 = 17, FREQ_MIN2 = 18, FREQ_MIN45 = 19,
    FREQ_MIN90 = 20, FREQ_MIN120 = 21, FREQ_MIN240 = 22,
    FREQ_ALT_DAY = 24, FREQ_ALT_WEEK = 25, FREQ_ALT_MONTH = 26, FREQ_ALT_QUARTER = 27, FREQ_ALT_HALF_YEAR = 28,
    FREQ_ALT_YEAR = 29,
};
// Minutes of a minute frequency, 0 for other frequencies.
int QVFrequencyMinutes(int freq);
// The plain frequency of an alternative or adjusted one (24 -> 8, 11 -> 8, ...).
int QVBaseFrequency(int freq);

// ---- binary records ---------------------------------------------------------------
#pragma pack(push, 4)
struct QVHistData {
    int32_t tradeDate;    // yyyymmdd
    int32_t date;         // calendar date, <= 0 when none
    int32_t time;         // hhmmss
    int32_t reserved1;
    double volume;
    int32_t seq;
    int32_t close, open, high, low;
    int32_t reserved2;
};
static_assert(sizeof(QVHistData) == 48);

struct QVHistTick {
    int32_t date;
    int32_t date2;
    int32_t time;         // hhmmss
    int32_t reserved;
    double volume;
    int32_t seq;
    int32_t price;
};
static_assert(sizeof(QVHistTick) == 32);

struct QVMinTick {
    int32_t date;         // calendar date
    int32_t secs;         // seconds of the day at the minute's start
    int32_t open, high, low, close;
    int32_t volume;
    int32_t seq;
};
static_assert(sizeof(QVMinTick) == 32);

struct TAData { int32_t date; };
struct TAData_1 { int32_t date; int32_t pad; double v[1]; };
struct TAData_2 { int32_t date; int32_t pad; double v[2]; };
struct TAData_3 { int32_t date; int32_t pad; double v[3]; };
struct TAData_4 { int32_t date; int32_t pad; double v[4]; };
static_assert(sizeof(TAData_1) == 16 && sizeof(TAData_2) == 24 && sizeof(TAData_3) == 32 && sizeof(TAData_4) == 40);

// One symbol as the symbol library and the quote service describe it (94 bytes).
struct SymbolInfo {
    int16_t exchId;
    char id[20];
    char code2[20];
    char name[50];
    int16_t value;        // symbol type
};
static_assert(sizeof(SymbolInfo) == 94);

// Base attributes of a symbol (VDGetBaseAttrs, 940 bytes).
struct QVBaseAttr {
    SymbolInfo info;      // 0
    int16_t colorClass;   // 94
    int16_t symbolType;   // 96
    int16_t subType;      // 98
    int32_t decimals;     // 100
    int32_t lotSize;      // 104
    int32_t ref;          // 108
    int32_t limitUp;      // 112
    int32_t limitDown;    // 116
    char underlying[20];  // 120
    char nameEn[80];      // 140
    char industry[40];    // 220
    int32_t limitDate;    // 260 trade date (yyyymmdd) of ref and the limits, 0 unknown
    char reserved[940 - 264];
};
static_assert(sizeof(QVBaseAttr) == 940);

// Quote attributes of a key (GetQuoteAttrAndLength, 96 bytes).
struct QVQuoteAttr {
    char id[20];
    int16_t exchId;
    int16_t symbolType;
    int16_t subType;
    int16_t decimals;
    int32_t version;
    char reserved[96 - 32];
};
static_assert(sizeof(QVQuoteAttr) == 96);

// One exchange (VDGetExch, 184 bytes).
struct QVExchRecord {
    int16_t exchId;
    char code[3];
    char name[179];
};
static_assert(sizeof(QVExchRecord) == 184);

// One group (GroupInfo, VDFindSymbolGroup, 72 bytes).
struct GroupInfo {
    int16_t groupType;
    char id[17];
    char caption[49];
    int32_t hasSubGroups;
};
static_assert(sizeof(GroupInfo) == 72);

// One symbol list (QVSymbolListInfo, 102 bytes).
struct QVSymbolListInfo {
    char id[37];
    char name[65];
};
static_assert(sizeof(QVSymbolListInfo) == 102);

// A news provider (54 bytes).
struct QVNewsProvider {
    char code[5];
    char name[49];
};
static_assert(sizeof(QVNewsProvider) == 54);

// A news category (80 bytes); headlines carry the category code.
struct QVNewsCategory {
    char parent[13];      // empty for a top-level category
    char code[13];        // 13
    char name[54];        // 26
};
static_assert(sizeof(QVNewsCategory) == 80);
#pragma pack(pop)

// One provider's stream of numbered headlines of one calendar day (20 bytes).
#pragma pack(push, 2)
struct QVNewsDay {
    char provider[5];
    char date[9];         // 5: "YYYYMMDD"
    int16_t lastSerial;   // 14: highest serial of the day so far, 0 none
    int32_t mark;         // 16: 1 for the running day's stream, 0 for earlier days
};
static_assert(sizeof(QVNewsDay) == 20);
#pragma pack(pop)

// A headline. The texts and counts keep their places of the 32-bit record;
// the two arrays are pointers of this machine's width, so the record is 212
// bytes on a 64-bit build. Both arrays belong to the holder of the record,
// which frees them with QVFreeNewsHeadline.
struct QVNewsHeadline {
    char provider[5];
    char date[9];         // 5: "YYYYMMDD"
    char time[7];         // 14: "HHMMSS"
    char category[13];    // 21: category code
    char further[22];     // 34
    int16_t serial;       // 56: within the provider's day stream
    int16_t codeCount;    // 58: related codes
    char* codes;          // related codes, 19 characters each, blank padded; "." marks a symbol id
    int16_t count2;       // entries of the second array (none from this service)
    void* array2;
    char title[124];
};
static_assert(offsetof(QVNewsHeadline, serial) == 56 && offsetof(QVNewsHeadline, codeCount) == 58);

// Frees the arrays of a headline and sets their counts to 0.
inline void QVFreeNewsHeadline(QVNewsHeadline& h) {
    h.codeCount = 0;
    delete[] h.codes;
    h.codes = nullptr;
    h.count2 = 0;
    delete[] static_cast<char*>(h.array2);
    h.array2 = nullptr;
}

// What notifications 17, 18 and 19 carry (24 bytes).
struct QVNewsNotify {
    char provider[5];
    char date[11];        // 5: "YYYYMMDD"
    int32_t firstSerial;  // 16
    int32_t count;        // 20: serials of kind 19
};
static_assert(sizeof(QVNewsNotify) == 24);

#pragma pack(push, 1)
// A headline of one symbol's news (166 bytes); notification 21 carries the
// newest one when it comes out.
struct QVStockNews {
    char symbol[20];
    char provider[5];     // 20: the provider's code (the first key of its story)
    char date[9];         // 25: "YYYYMMDD", the day it was published
    char time[7];         // 34: "HHMMSS", when it was published
    char pad1;
    int16_t serial;       // 42
    char title[121];      // 44
    char pad2;
};
static_assert(sizeof(QVStockNews) == 166);
#pragma pack(pop)
