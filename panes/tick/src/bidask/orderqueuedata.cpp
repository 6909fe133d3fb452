// The order queue at one price: reading its tick stream.
#include "panes/tick/bidask/orderqueuedata.h"

#include "qvstock/stockkey.h"

#include <new>

namespace {

// Reads one price's queue from a tick stream in which each row carries one value in the same
// field: row 0 the price, row 1 the volume count, then the volumes, then up to five update
// commands. Load empties the record, reads the head and passes the first command row to
// ReadCommands, which lets each command decode its own cells and goes on after the last row it
// used. The record owns its commands through raw pointers, so copying clones them and Reset
// deletes them.
constexpr int kCellField = 48;
constexpr int kMaxCommands = 5;
// No queue holds more orders than this, nor does one command list more
// items: a larger count is a broken stream, refused like a negative one,
// rather than sizing memory by it.
constexpr int kMaxItems = 1 << 20;

CString IntText(int v) {
    CString s;
    s.Format("%d", v);
    return s;
}

} // namespace

// ---------------------------------------------------------------- command

COrderQueueCmd::COrderQueueCmd(const COrderQueueCmd& other) : Type(other.Type), Cnt(other.Cnt) {
    Data.Copy(other.Data);
}

COrderQueueCmd& COrderQueueCmd::operator=(const COrderQueueCmd& other) {
    if (this == &other) return *this;
    Type = other.Type;
    Cnt = other.Cnt;
    Data.Copy(other.Data);
    return *this;
}

COrderQueueCmd::~COrderQueueCmd() { Reset(); }

void COrderQueueCmd::Reset() {
    Type = 0;
    Cnt = 0;
    Data.RemoveAll();
}

// Fills Data from the rows at start and returns the last row used, so that the caller goes on at
// the next one; -1 means no key, too large a count or a start at or past the end. Type 1 with
// start 5 and count 3 reads rows 5 to 7 and returns 7, while type 3 with count 2 reads the pairs
// 5,6 and 7,8 and returns 8.
int COrderQueueCmd::Decode(const CStockKey* key, int start, int count, int kind, int type, int end) {
    if (!key || start >= end || count > kMaxItems) return -1;
    // A list cut short by the end of the stream still gets its full count of items, with -1 in
    // place of the lacking cells.
    auto cell = [&](int row) { return row < end ? key->GetTickField(kind, row, kCellField) : -1; };
    if (type == 5) {
        Data.RemoveAll();
        Data.Add(IntText(cell(start)));
        return start;
    }
    Data.RemoveAll();
    if (count > 0) Data.SetSize(count);
    switch (type) {
    case 1:
    case 4:
        for (int i = 0; i < count; ++i) Data[i] = IntText(cell(start + i));
        return start + count - 1;
    case 3:
        for (int i = 0; i < count; ++i) {
            CString pair;
            pair.Format("%d,%d", cell(start + 2 * i), cell(start + 2 * i + 1));
            Data[i] = pair;
        }
        return start + 2 * count - 1;
    case 2: return start;
    // Other types consume no cells: Data keeps count empty strings, and the next command is looked
    // for at start itself.
    default: return start - 1;
    }
}

CString COrderQueueCmd::GetData(int index) const {
    return index >= 0 && index < Data.GetSize() ? Data[index] : CString();
}

bool COrderQueueCmd::operator==(const COrderQueueCmd& other) const {
    if (this == &other) return true;
    if (Type != other.Type || Cnt != other.Cnt || Data.GetSize() != other.Data.GetSize()) return false;
    for (int i = 0; i < Data.GetSize(); ++i)
        if (Data[i].Compare(other.Data[i]) != 0) return false;
    return true;
}

// ---------------------------------------------------------------- record

COrderQueueData::COrderQueueData(const COrderQueueData& other) { CopyFrom(other); }

COrderQueueData& COrderQueueData::operator=(const COrderQueueData& other) {
    // Without this test Reset would empty the source before it is copied.
    if (this == &other) return *this;
    Reset();
    CopyFrom(other);
    return *this;
}

COrderQueueData::~COrderQueueData() { Reset(); }

// Appends to UpdateCmd, so the target must be empty on entry; a failed allocation ends the copy
// with the commands cloned so far.
void COrderQueueData::CopyFrom(const COrderQueueData& other) {
    Price = other.Price;
    TotalVolCnt = other.TotalVolCnt;
    Vols = other.Vols;
    UpdateCmd.reserve(other.UpdateCmd.size());
    for (const COrderQueueCmd* cmd : other.UpdateCmd) {
        auto* copy = new (std::nothrow) COrderQueueCmd(*cmd);
        if (!copy) return;
        UpdateCmd.push_back(copy);
    }
}

void COrderQueueData::Reset() {
    for (COrderQueueCmd* cmd : UpdateCmd) delete cmd;
    UpdateCmd.clear();
    TotalVolCnt = 0;
    Price.Empty();
    Vols.clear();
}

// Returns 0 when there is no usable volume list, though the price and count read by then stay in
// the record; without a key the old contents stay too. The result of ReadCommands is not passed
// on, so 1 can come with fewer commands than the stream holds.
int COrderQueueData::Load(CStockKey* key, int kind) {
    if (!key) return 0;
    Reset();
    key->UpdateNotsequenceTick(kind);
    const int n = key->GetTickCurrentIndex(kind);
    if (n >= 1) key->GetTickFieldString(kind, 0, kCellField, Price, 0);
    if (n >= 2) TotalVolCnt = key->GetTickField(kind, 1, kCellField);
    if (n < 3 || TotalVolCnt <= 0 || TotalVolCnt > kMaxItems) return 0;
    Vols.resize(static_cast<size_t>(TotalVolCnt));
    for (int i = 0; i < TotalVolCnt; ++i)
        Vols[static_cast<size_t>(i)] = static_cast<uint32_t>(key->GetTickField(kind, i + 2, kCellField));
    // With 3 volumes, rows 2 to 4 hold them and the first command starts at row 5.
    ReadCommands(key, TotalVolCnt + 2, kind);
    return 1;
}

int COrderQueueData::ReadCommands(const CStockKey* key, int start, int kind) {
    if (!key) return 0;
    const int n = key->GetTickCurrentIndex(kind);
    int p = start;
    for (int made = 0; made < kMaxCommands && p < n; ++made) {
        const int t = key->GetTickField(kind, p, kCellField);
        // A refused type or count ends the reading, but the commands decoded before it stay
        // listed.
        if (t <= 0) return 0;
        auto* cmd = new (std::nothrow) COrderQueueCmd;
        if (!cmd) return 0;
        cmd->Type = t;
        int last;
        if (t == 2) {
            last = cmd->Decode(key, p, 0, kind, t, n);
        } else if (p + 1 < n) {
            const int v = key->GetTickField(kind, p + 1, kCellField);
            if (v < 0 || v > kMaxItems) {
                delete cmd;
                return 0;
            }
            if (t == 5) {
                cmd->Cnt = 1;
                last = cmd->Decode(key, p + 1, 1, kind, t, n);
            } else {
                // The type and count cells are p and p + 1, so the items begin at p + 2; type 5
                // has its single value in the place of the count.
                cmd->Cnt = v;
                last = cmd->Decode(key, p + 2, v, kind, t, n);
            }
        } else {
            // The stream ends after the type cell.
            cmd->Cnt = 0;
            if (t == 5) cmd->Data.Add("0");
            UpdateCmd.push_back(cmd);
            return 1;
        }
        UpdateCmd.push_back(cmd);
        // The stream ended right after the count cell: the command is kept with its Cnt but
        // without Data, so a loop over the items must go by the size of Data and not by Cnt.
        if (last < 0) return 1;
        p = last + 1;
    }
    return 1;
}

uint32_t COrderQueueData::GetVolume(int index) const {
    return index >= 0 && static_cast<size_t>(index) < Vols.size() ? Vols[static_cast<size_t>(index)] : 0;
}

int COrderQueueData::GetCmdType(int i) const {
    return i >= 0 && i < GetCmdCount() ? UpdateCmd[static_cast<size_t>(i)]->Type : 0;
}

int COrderQueueData::GetCmdCount(int i) const {
    return i >= 0 && i < GetCmdCount() ? UpdateCmd[static_cast<size_t>(i)]->Cnt : 0;
}

CString COrderQueueData::GetCmdData(int i, int j) const {
    return i >= 0 && i < GetCmdCount() ? UpdateCmd[static_cast<size_t>(i)]->GetData(j) : CString();
}

CString COrderQueueData::LogDump() const {
    CString vols;
    for (uint32_t v : Vols) {
        CString one;
        one.Format("%d,", static_cast<int>(v));
        vols += one;
    }
    CString text;
    text.Format("Orderqueue Price = %s, TotalVolCnt = %d, Vols = %s,  TotalUpdateCnt = %d\n  ", Price.GetString(),
                static_cast<int>(Vols.size()), vols.GetString(), GetCmdCount());
    for (int i = 0; i < GetCmdCount(); ++i) {
        const COrderQueueCmd& cmd = *UpdateCmd[static_cast<size_t>(i)];
        CString line;
        line.Format("UpdateCmd : Idx = %d Type = %d Cnt = %d\n    ", i, cmd.Type, cmd.Cnt);
        text += line;
        for (int j = 0; j < cmd.Data.GetSize(); ++j) {
            CString data;
            data.Format("-- Data = %s\n   ", cmd.Data[j].GetString());
            text += data;
        }
    }
    return text;
}

bool COrderQueueData::operator==(const COrderQueueData& other) const {
    if (this == &other) return true;
    if (Price.Compare(other.Price) != 0 || TotalVolCnt != other.TotalVolCnt || Vols.size() != other.Vols.size() ||
        UpdateCmd.size() != other.UpdateCmd.size())
        return false;
    if (Vols != other.Vols) return false;
    for (size_t i = 0; i < UpdateCmd.size(); ++i)
        if (*UpdateCmd[i] != *other.UpdateCmd[i]) return false;
    return true;
}
