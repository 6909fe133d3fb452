// The title library: field names and groups, column sets and their file.
#include "qvtitle/qvtitle.h"

#include "msxml/msxml.h"
#include "win32/encoding.h"
#include "win32/files.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// One row of the field table. `group` must be an id in kGroups, because the editor's chooser
// reaches a field only through its group. Both texts are handled as UTF-8.
struct FieldName {
    int fid;
    int group;
    const char* tw;     // traditional edition
    const char* cn;     // simplified edition
};

// Groups: 1 basic, 2 prices, 3 volumes, 4 best five, 5 statistics, 6 derivatives, 7 odd lots, 8 Hong Kong.
constexpr FieldName kFields[] = {
    {1, 1, "代碼", "代码"},           {2, 1, "名稱", "名称"},             {3, 1, "日期", "日期"},
    {5, 1, "狀態", "状态"},           {6, 2, "參考價", "参考价"},         {7, 2, "開盤", "开盘"},
    {8, 2, "最高", "最高"},           {9, 2, "最低", "最低"},             {10, 2, "漲停價", "涨停价"},
    {11, 2, "跌停價", "跌停价"},      {12, 1, "交易註記", "交易注记"},    {13, 3, "昨量", "昨量"},
    {14, 3, "內盤量", "内盘量"},      {15, 3, "外盤量", "外盘量"},        {16, 7, "零股總量", "零股总量"},
    {17, 4, "買價一", "买价一"},      {18, 4, "買價二", "买价二"},        {19, 4, "買價三", "买价三"},
    {20, 4, "買價四", "买价四"},      {21, 4, "買價五", "买价五"},        {22, 4, "買量一", "买量一"},
    {23, 4, "買量二", "买量二"},      {24, 4, "買量三", "买量三"},        {25, 4, "買量四", "买量四"},
    {26, 4, "買量五", "买量五"},      {27, 4, "賣價一", "卖价一"},        {28, 4, "賣價二", "卖价二"},
    {29, 4, "賣價三", "卖价三"},      {30, 4, "賣價四", "卖价四"},        {31, 4, "賣價五", "卖价五"},
    {32, 4, "賣量一", "卖量一"},      {33, 4, "賣量二", "卖量二"},        {34, 4, "賣量三", "卖量三"},
    {35, 4, "賣量四", "卖量四"},      {36, 4, "賣量五", "卖量五"},        {39, 6, "結算價", "结算价"},
    {40, 5, "委買張數", "委买张数"},  {41, 5, "委買筆數", "委买笔数"},    {42, 5, "委賣張數", "委卖张数"},
    {43, 5, "委賣筆數", "委卖笔数"},  {44, 2, "委託價", "委托价"},        {47, 1, "時間", "时间"},
    {48, 2, "成交", "成交"},          {49, 2, "買進", "买进"},            {50, 2, "賣出", "卖出"},
    {51, 3, "單量", "单量"},          {52, 3, "總量", "总量"},            {53, 1, "內外盤", "内外盘"},
    {56, 5, "上漲家數", "上涨家数"},  {57, 5, "下跌家數", "下跌家数"},    {58, 5, "平盤家數", "平盘家数"},
    {59, 5, "漲停家數", "涨停家数"},  {60, 5, "跌停家數", "跌停家数"},    {61, 3, "成交金額", "成交金额"},
    {66, 2, "關聯價差", "关联价差"},
    {72, 5, "總委買量", "总委买量"},  {73, 5, "總委買筆", "总委买笔"},    {74, 5, "總委賣量", "总委卖量"},
    {75, 5, "總委賣筆", "总委卖笔"},  {77, 2, "均價", "均价"},            {78, 2, "漲跌", "涨跌"},
    {79, 2, "漲幅", "涨幅"},          {80, 5, "外盤比", "外盘比"},        {82, 2, "前筆價", "前笔价"},
    {83, 2, "昨高", "昨高"},          {84, 2, "昨低", "昨低"},            {85, 2, "試撮價", "试撮价"},
    {96, 6, "未平倉", "未平仓"},      {97, 5, "成交張數", "成交张数"},    {98, 5, "成交筆數", "成交笔数"},
    {101, 4, "最佳買量", "最佳买量"}, {102, 4, "最佳賣量", "最佳卖量"},   {103, 2, "中價", "中价"},
    {104, 1, "更新時間", "更新时间"}, {106, 4, "五檔買量", "五档买量"},   {107, 4, "五檔賣量", "五档卖量"},
    {114, 6, "契約規格", "契约规格"}, {117, 5, "委買均張", "委买均张"},   {118, 5, "委賣均張", "委卖均张"},
    {119, 5, "成交均張", "成交均张"}, {126, 2, "走勢", "走势"},           {128, 3, "單位", "单位"},
    {136, 1, "地區", "地区"},         {137, 6, "Delta", "Delta"},         {138, 6, "Gamma", "Gamma"},
    {139, 6, "Theta", "Theta"},       {140, 6, "Vega", "Vega"},           {141, 6, "隱含波動率", "隐含波动率"},
    {142, 6, "Rho", "Rho"},           {143, 6, "理論價", "理论价"},       {144, 6, "內含價值", "内含价值"},
    {151, 6, "結算方式", "结算方式"}, {155, 1, "英文名稱", "英文名称"},   {156, 1, "簡稱", "简称"},
    {157, 1, "全名", "全名"},         {158, 1, "產業", "产业"},           {159, 5, "外資持股", "外资持股"},
    {160, 3, "量比", "量比"},         {163, 3, "預估量", "预估量"},       {164, 1, "代碼名稱", "代码名称"},
    {168, 2, "分時走勢", "分时走势"}, {170, 2, "試撮買價", "试撮买价"},   {171, 2, "試撮賣價", "试撮卖价"},
    {177, 5, "昨外資持股", "昨外资持股"}, {184, 6, "商品代碼", "商品代码"}, {185, 6, "利率", "利率"},
    {193, 6, "衍生買價", "衍生买价"}, {194, 6, "衍生買量", "衍生买量"},   {195, 6, "衍生賣價", "衍生卖价"},
    {196, 6, "衍生賣量", "衍生卖量"}, {207, 6, "買賣權", "买卖权"},       {208, 6, "標的", "标的"},
    {210, 6, "履約價", "履约价"},     {211, 6, "最後交易日", "最后交易日"},
    {217, 2, "關聯成交", "关联成交"}, {219, 6, "歷史波動率", "历史波动率"},
    {225, 1, "市場別", "市场别"},     {226, 7, "零股買價", "零股买价"},   {227, 7, "零股賣價", "零股卖价"},
    {228, 7, "零股成交", "零股成交"}, {229, 7, "零股單量", "零股单量"},   {251, 8, "最低買價", "最低买价"},
    {252, 8, "最高賣價", "最高卖价"}, {253, 2, "K線", "K线"},             {254, 6, "剩餘天數", "剩余天数"},
    {259, 8, "十檔買量", "十档买量"}, {260, 8, "十檔賣量", "十档卖量"},   {268, 6, "標的價", "标的价"},
    {269, 6, "標的漲跌", "标的涨跌"}, {270, 6, "標的漲幅", "标的涨幅"},   {311, 5, "成交筆數", "成交笔数"},
    {351, 5, "漲停委買", "涨停委买"}, {352, 5, "漲停買筆", "涨停买笔"},   {353, 5, "跌停委賣", "跌停委卖"},
    {354, 5, "跌停賣筆", "跌停卖笔"}, {520, 8, "每手股數", "每手股数"},   {521, 8, "價位", "价位"},
    {526, 8, "可賣空", "可卖空"},     {528, 8, "參考平衡價", "参考平衡价"}, {529, 8, "參考平衡量", "参考平衡量"},
    {531, 8, "幣別", "币别"},         {714, 1, "即時狀態", "实时状态"},
};

// The order here is the order GetFieldGroupNames hands out, and so the order of the rows in the
// editor's group combo.
constexpr struct {
    int id;
    const char* tw;
    const char* cn;
} kGroups[] = {{1, "基本資料", "基本资料"}, {2, "價格", "价格"},       {3, "成交量", "成交量"},
               {4, "最佳五檔", "最佳五档"}, {5, "統計", "统计"},       {6, "衍生性商品", "衍生性商品"},
               {7, "零股", "零股"},         {8, "港股", "港股"}};

// Tested again at each call. Field names follow the code page at once, but the names of built-in
// sets are fixed when Load runs and change only with the next Load.
bool Simplified() { return win32::GetACP() == CP_GB2312; }

// The ids have gaps (3 is followed by 5), so an id cannot serve as an index and the table is
// searched. The pointer refers to the static table and must not be freed; an id such as 4 gives
// null.
const FieldName* FindField(int fid) {
    for (const FieldName& f : kFields)
        if (f.fid == fid) return &f;
    return nullptr;
}

// Built-in column sets.
struct SystemTitle {
    // Load adds these sets first and skips later sets with a known id, so a user set cannot take
    // over one of these ids.
    const char* id;
    const char* tw;
    const char* cn;
    // Field list text as ParseFieldList reads it: "17/22" is one column with field 17 (買價一) above
    // field 22 (買量一).
    const char* fields;
};
// The first row matters: after Load it is the front of the list, which GetDefault returns.
constexpr SystemTitle kSystemTitles[] = {
    {"S001", "報價", "报价", "1,2,49,50,48,78,79,51,52,7,8,9,6"},
    {"S002", "五檔", "五档", "1,2,48,78,17/22,27/32,18/23,28/33,52"},
    {"S003", "期權", "期权", "1,2,49,50,48,78,79,52,96,254"},
    {"S004", "權證", "权证", "1,2,48,78,52,208,268,210,211,141"},
    {"S005", "港股", "港股", "1,2,48,78,79,52,520,521"},
};

// Splits at ',' into columns and at '/' into stacked ids, dropping the pieces that give no id.
// "1,,17/x/22,0" gives two columns, {1} and {17, 22}: the empty piece and the 0 make no column,
// and the x is passed over. False means that no column was left.
bool ParseFieldList(const char* text, std::vector<QVTitleField>& out) {
    out.clear();
    if (!text) return false;
    std::string all(text);
    size_t pos = 0;
    // `<=` lets the empty piece after a trailing comma be visited: for "1," the second pass starts
    // at pos 2, finds an empty text and adds nothing.
    while (pos <= all.size()) {
        size_t comma = all.find(',', pos);
        std::string col = all.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        QVTitleField f;
        int k = 0;
        size_t p2 = 0;
        bool any = false;
        // A column holds three ids, so further ones are ignored: "1/2/3/4" keeps 1, 2 and 3.
        while (k < 3 && p2 <= col.size()) {
            size_t slash = col.find('/', p2);
            std::string one = col.substr(p2, slash == std::string::npos ? std::string::npos : slash - p2);
            char* end = nullptr;
            long v = std::strtol(one.c_str(), &end, 10);
            // `end` still at the start means there were no digits. Text after the digits is
            // ignored, so "48abc" counts as 48. The upper bound also turns away the LONG_MAX that
            // strtol gives on overflow, and keeps the cast to int exact.
            if (end != one.c_str() && v > 0 && v < 100000) {
                // Ids are packed from the front, so zeros stand only at the end of a column. The
                // editor's Count relies on this.
                f.fid[k++] = static_cast<int>(v);
                any = true;
            }
            if (slash == std::string::npos) break;
            p2 = slash + 1;
        }
        if (any) out.push_back(f);
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return !out.empty();
}

} // namespace

// ---- CQVTitle ------------------------------------------------------------------------------------

CQVTitle::CQVTitle(const char* id, const char* name, int cycleTime, const char* fieldList, bool system)
    : m_id(id ? id : ""), m_name(name ? name : ""), m_cycleTime(cycleTime > 0 ? cycleTime : 10), m_system(system) {
    // The result is not kept, so a text without a valid id makes a set with no columns. Load and
    // AddNewTitle test GetCount() and refuse such a set.
    ParseFieldList(fieldList, m_fields);
}

// The mark is added for display only; m_name stays without it, so searches by name use "報價", not
// "*報價".
CString CQVTitle::GetDispName() const { return m_system ? CString("*") + m_name : m_name; }

BOOL CQVTitle::GetTitleField(int index, QVTitleField* out) const {
    // On FALSE, `out` is left as the caller passed it.
    if (!out || index < 0 || index >= GetCount()) return FALSE;
    *out = m_fields[static_cast<size_t>(index)];
    return TRUE;
}

// The reverse of ParseFieldList: the text parses back to the same columns. Saving and operator==
// both use this form.
CString CQVTitle::GetFieldList() const {
    CString s;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (i) s += ",";
        bool first = true;
        for (int k = 0; k < 3; ++k) {
            // Empty slots are skipped, and `first` rather than k decides on the slash, so an empty
            // slot cannot leave a stray '/'.
            if (m_fields[i].fid[k] <= 0) continue;
            if (!first) s += "/";
            s.AppendFormat("%d", m_fields[i].fid[k]);
            first = false;
        }
    }
    return s;
}

// Parsing goes into a local list because ParseFieldList clears its output first; a refused text
// would otherwise wipe the present columns.
BOOL CQVTitle::ChangeTitleField(const char* fieldList) {
    std::vector<QVTitleField> fields;
    if (!ParseFieldList(fieldList, fields)) return FALSE;
    m_fields = std::move(fields);
    return TRUE;
}

CString CQVTitle::GetFieldName(int fid) const {
    const FieldName* f = FindField(fid);
    return f ? CString(Simplified() ? f->cn : f->tw) : CString();
}

// The columns are compared through their text, and the system flag counts too: a user copy of a
// system set is not equal to it.
bool CQVTitle::operator==(const CQVTitle& o) const {
    return m_id == o.m_id && m_name == o.m_name && m_cycleTime == o.m_cycleTime && GetFieldList() == o.GetFieldList() &&
           m_system == o.m_system;
}

// ---- RODIvuviRer ------------------------------------------------------------------------------------

RODIvuviRer::RODIvuviRer() = default;
RODIvuviRer::~RODIvuviRer() = default;

// An empty folder, which is also the state before Init, means User/Data below the home folder.
std::string RODIvuviRer::FilePath() const {
    std::string folder = m_folder.empty() ? win32::HomeFolder() + "/User/Data" : m_folder;
    return win32::NativePath(folder) + "/TitleList.xml";
}

// A null folder selects the default one of FilePath. The result is that of Load.
BOOL RODIvuviRer::Init(const char* userFolder) {
    m_folder = userFolder ? userFolder : "";
    return Load();
}

// The number is only stored here; it reaches the file as the Version attribute at the next
// SaveTitleList.
BOOL RODIvuviRer::InitVersion(int version) {
    m_version = version;
    return TRUE;
}

BOOL RODIvuviRer::Update() { return Load(); }

// The texts are kept, not just parsed, because each later Load builds the list anew from them. The
// result tells about the user's file, not about texts that were left out.
BOOL RODIvuviRer::SetSystemSets(const std::vector<std::string>& texts) {
    m_systemSets = texts;
    return Load();
}

// Builds the list anew in three layers: built-in sets, the system store's sets, the user's file.
// Where an id repeats, the earlier one stays. Pointers got from GetTitle before this call are no
// longer valid, and user sets that were not saved are gone.
BOOL RODIvuviRer::Load() {
    m_titles.clear();
    for (const SystemTitle& s : kSystemTitles)
        m_titles.push_back(std::make_unique<CQVTitle>(s.id, Simplified() ? s.cn : s.tw, 10, s.fields, true));
    for (const std::string& text : m_systemSets) {
        msxml::IXMLDOMDocumentPtr doc = msxml::CreateDOMDocument();
        if (doc->loadBytes(text) != VARIANT_TRUE) continue;
        msxml::IXMLDOMElementPtr el = doc->documentElement();
        if (!el) continue;
        CString id = el->getAttribute("ID").ToString();
        // GetTitle searches the list as built so far, so this finds clashes with the built-in sets
        // and with earlier texts alike.
        if (id.IsEmpty() || GetTitle(id, FALSE)) continue;
        // A CycleTime that atoi reads as 0 becomes 10 seconds in the constructor.
        auto t = std::make_unique<CQVTitle>(id, el->getAttribute("Name").ToString(),
                                            std::atoi(el->getAttribute("CycleTime").ToString()),
                                            el->getAttribute("Value").ToString(), true);
        // A set whose Value holds no valid field id is left out, so loaded sets have at least one
        // column.
        if (t->GetCount() > 0) m_titles.push_back(std::move(t));
    }
    std::string bytes;
    if (!win32::ReadWholeFile(FilePath(), bytes)) return TRUE;     // no user sets yet
    msxml::IXMLDOMDocumentPtr doc = msxml::CreateDOMDocument();
    // The system sets are already in the list at this point, so they stay available after a FALSE.
    if (doc->loadBytes(bytes) != VARIANT_TRUE) {
        m_lastError = "TitleList.xml cannot be read";
        return FALSE;
    }
    msxml::IXMLDOMElementPtr root = doc->documentElement();
    if (!root) return TRUE;
    for (msxml::IXMLDOMNodePtr node : root->selectNodes("Title")) {
        msxml::IXMLDOMElementPtr el = node;
        if (!el) continue;
        CString id = el->getAttribute("ID").ToString();
        // Of two entries with the same id in the file the first is kept, and an entry with the id
        // of a system set is passed over.
        if (id.IsEmpty() || GetTitle(id, FALSE)) continue;
        auto t = std::make_unique<CQVTitle>(id, el->getAttribute("Name").ToString(),
                                            std::atoi(el->getAttribute("CycleTime").ToString()),
                                            el->getAttribute("Value").ToString(), false);
        if (t->GetCount() > 0) m_titles.push_back(std::move(t));
    }
    return TRUE;
}

// Takes the maximum, so the table need not be sorted by id. With this table the result is 714,
// which is not the number of fields.
int RODIvuviRer::GetFieldCount() const {
    int m = 0;
    for (const FieldName& f : kFields) m = std::max(m, f.fid);
    return m;
}

// For an unknown id the buffer holds an empty text, provided it is not null and `size` is
// positive.
BOOL RODIvuviRer::GetFieldName(int fid, char* buffer, int size) const {
    if (!buffer || size <= 0) return FALSE;
    buffer[0] = '\0';
    const FieldName* f = FindField(fid);
    if (!f) return FALSE;
    // One byte is kept back for the terminator that memcpy copies along. "買價一" takes 9 bytes in
    // UTF-8 and so just fits a size of 10.
    std::string name = win32::LimitBytes(Simplified() ? f->cn : f->tw, CP_UTF8, static_cast<size_t>(size - 1));
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return TRUE;
}

CString RODIvuviRer::GetFieldName(int fid) const {
    const FieldName* f = FindField(fid);
    return f ? CString(Simplified() ? f->cn : f->tw) : CString();
}

BOOL RODIvuviRer::GetFieldGroupNames(std::vector<QVFieldGroup>& groups) const {
    groups.clear();
    for (const auto& g : kGroups) groups.push_back(QVFieldGroup{g.id, CString(Simplified() ? g.cn : g.tw)});
    return TRUE;
}

// The ids come in table order, after the old content of `fids` is removed. An unknown group gives
// FALSE and an empty array.
BOOL RODIvuviRer::GetFieldGroupContent(int groupId, CUIntArray& fids) const {
    fids.RemoveAll();
    for (const FieldName& f : kFields)
        if (f.group == groupId) fids.Add(static_cast<UINT>(f.fid));
    return fids.GetSize() > 0;
}

int RODIvuviRer::GetCount() const { return static_cast<int>(m_titles.size()); }

// The manager keeps ownership. The sets are held by unique_ptr, so adding one does not move the
// others; the pointer ends with RemoveTitle of that set or the next Load.
CQVTitle* RODIvuviRer::GetTitle(int index) const {
    return index >= 0 && index < GetCount() ? m_titles[static_cast<size_t>(index)].get() : nullptr;
}

// `*copy` is set to null before the lookup, so after a FALSE the caller does not hold a stale
// pointer.
BOOL RODIvuviRer::GetTitle(int index, CQVTitle** copy) const {
    if (!copy) return FALSE;
    *copy = nullptr;
    CQVTitle* t = GetTitle(index);
    if (!t) return FALSE;
    *copy = new CQVTitle(*t);
    return TRUE;
}

// Returns the first match in list order, system sets before user sets. Ids are unique in the list,
// but AddNewTitle does not compare names, so a search by name may have more than one candidate.
CQVTitle* RODIvuviRer::GetTitle(const char* idOrName, BOOL byName) const {
    if (!idOrName) return nullptr;
    for (const auto& t : m_titles)
        if ((byName ? t->GetName() : t->GetID()) == idOrName) return t.get();
    return nullptr;
}

// Null before the first Load, when the list is still empty.
CQVTitle* RODIvuviRer::GetDefault() const { return m_titles.empty() ? nullptr : m_titles.front().get(); }

// Changes the list in memory only; SaveTitleList must follow to keep the set. The new set goes
// last, and GetLastError tells why one was refused.
BOOL RODIvuviRer::AddNewTitle(const char* id, const char* name, int cycleTime, const char* fieldList) {
    if (!id || !*id) {
        m_lastError = "a column set needs an id";
        return FALSE;
    }
    if (GetTitle(id, FALSE)) {
        m_lastError = "the column set exists";
        return FALSE;
    }
    auto t = std::make_unique<CQVTitle>(id, name, cycleTime, fieldList, false);
    if (t->GetCount() == 0) {
        m_lastError = "a column set needs at least one field";
        return FALSE;
    }
    m_titles.push_back(std::move(t));
    return TRUE;
}

// A null id matches nothing, and a system set is treated as not found. The file stays as it is
// until SaveTitleList.
BOOL RODIvuviRer::RemoveTitle(const char* id) {
    auto it = std::find_if(m_titles.begin(), m_titles.end(),
                           [&](const auto& t) { return id && t->GetID() == id && !t->IsSystemTitle(); });
    if (it == m_titles.end()) return FALSE;
    m_titles.erase(it);
    return TRUE;
}

// Finds the set by the id inside `title` and assigns in place, so its position and pointers to it
// stay valid. The system flag is copied too: pass a copy with the flag off, or the set would be
// skipped by the next save.
BOOL RODIvuviRer::ReplaceTitle(const CQVTitle& title) {
    CQVTitle* t = GetTitle(title.GetID(), FALSE);
    if (!t || t->IsSystemTitle() || title.GetCount() == 0) return FALSE;
    *t = title;
    return TRUE;
}

// Writes the whole list of user sets from memory into a new document, so a set missing from the
// list disappears from the file too.
BOOL RODIvuviRer::SaveTitleList() {
    msxml::IXMLDOMDocumentPtr doc = msxml::CreateDOMDocument();
    const char* enc = Simplified() ? "gb2312" : "big5";
    // the declaration names the edition's encoding, in which the file is written
    if (doc->loadXML(std::string("<?xml version=\"1.0\" encoding=\"") + enc + "\"?><TitleList/>") != VARIANT_TRUE)
    {
        m_lastError = "the title document cannot be made";
        return FALSE;
    }
    msxml::IXMLDOMElementPtr root = doc->documentElement();
    root->setAttribute("Version", m_version);
    for (const auto& t : m_titles) {
        // System sets come back from their own sources at each Load and do not belong in the
        // user's file.
        if (t->IsSystemTitle()) continue;
        msxml::IXMLDOMElementPtr el = doc->createElement("Title");
        el->setAttribute("ID", t->GetID());
        el->setAttribute("Name", t->GetName());
        el->setAttribute("CycleTime", t->GetCycleTime());
        el->setAttribute("Value", t->GetFieldList());
        root->appendChild(el);
    }
    std::string path = FilePath();
    size_t slash = path.rfind('/');
    // The folder may not exist before the first save.
    if (slash != std::string::npos) win32::CreateFolders(path.substr(0, slash));
    // The list in memory is not rolled back here; the dialogs undo their own change when this
    // fails.
    if (doc->save(path) != S_OK) {
        m_lastError = "TitleList.xml cannot be written";
        return FALSE;
    }
    return TRUE;
}

// Merges rather than replaces: a known user id is updated, a new one is added, and user sets not
// named in `titles` stay and are written as well. An entry that both calls refuse, such as one
// with a system set's id, is skipped without stopping the save.
BOOL RODIvuviRer::SaveSysTitleList(const std::vector<CQVTitle>& titles) {
    for (const CQVTitle& t : titles) {
        if (t.IsSystemTitle()) continue;
        if (!ReplaceTitle(t)) AddNewTitle(t.GetID(), t.GetName(), t.GetCycleTime(), t.GetFieldList());
    }
    return SaveTitleList();
}
