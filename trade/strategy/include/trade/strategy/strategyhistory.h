#pragma once
// The option strategies the user has entered, kept for tracking: each with a
// generated key, a creation stamp, a profit target, a loss limit and its legs
// (symbol, signed volume, price). Stored in "StrategyHistory.xml" of the
// user's folder:
//
//   <?xml version='1.0' encoding='big5' ?>\n
//   <V3Strategys>\n
//   <V3Strategy Key='...' CreateDate='20261218' Profit='1500.000' Loss='800.000' >\r\n
//   <Unit ProdID='TXO20000L6' Vol='-1'  Price='105.000' />\r\n
//   </V3Strategy>\r\n
//   </V3Strategys>
//
// (gb2312 in the simplified edition). User-interface thread only.
#include "win32/cstring.h"

#include <memory>
#include <string>
#include <vector>

namespace msxml { class IXMLDOMNodePtr; }

// One leg of a stored strategy.
class CStrategyUnit {
public:
    CStrategyUnit() = default;
    CStrategyUnit(const CString& productId, int volume, double price)
        : m_productId(productId), m_volume(volume), m_price(price) {}
    virtual ~CStrategyUnit() = default;

    CString m_productId;
    int m_volume = 0;  // negative for a sold leg
    double m_price = 0.0;
};

class CStrategyRecord {
public:
    CStrategyRecord() = default;
    CStrategyRecord(int createDate, double profitTarget, double lossLimit)
        : m_createDate(createDate), m_profit(profitTarget), m_loss(lossLimit) {}

    BOOL AddUnit(const CString& productId, int volume, double price);
    void SetLimits(double profitTarget, double lossLimit);
    void GetLimits(double& profitTarget, double& lossLimit) const;
    CString GetKey() const { return m_key; }
    void SetKey(const CString& key) { m_key = key; }
    int GetCreateDate() const { return m_createDate; }
    int GetUnitCount() const { return static_cast<int>(m_units.size()); }
    CStrategyUnit* GetUnit(int index) const;
    void DeleteUnits() { m_units.clear(); }

    // Reads a V3Strategy element (see strategyhistory.cpp); FALSE when an
    // attribute of the record or of a leg is missing (nothing kept then).
    BOOL Read(const msxml::IXMLDOMNodePtr& element);
    // Appends the record's lines to `text` (UTF-8).
    void Write(CString& text) const;

private:
    CString m_key;
    std::vector<std::unique_ptr<CStrategyUnit>> m_units;
    int m_createDate = 0;
    double m_profit = 0.0;
    double m_loss = 0.0;
};

class CStrategyHistory {
public:
    static constexpr const char* kFileName = "StrategyHistory.xml";

    // Replaces the content with the file of `folder` and remembers its path.
    // FALSE when there is no usable file (the store is then empty). A file that
    // is there but cannot be read is moved aside to "StrategyHistory.xml.bad-
    // <time>" (win32::KeepDamagedFile), so that the next save does not replace
    // it with an empty store, and the user is told once; one that cannot be
    // moved stays where it is and is not saved over.
    BOOL Load(const CString& folder);
    // Writes the store to `path` (the remembered one when empty) by an atomic
    // save: the old file stays whole when writing fails. FALSE, writing
    // nothing, for the damaged file the last Load left in place.
    BOOL Save(const CString& path = CString());

    // Gives the record a new key, takes it and returns the key ("" for null).
    CString Add(std::unique_ptr<CStrategyRecord> record);
    BOOL RemoveAt(int index);
    // Removes the first record of that key.
    BOOL RemoveByKey(const CString& key);
    CStrategyRecord* FindByKey(const CString& key) const;
    int GetCount() const { return static_cast<int>(m_records.size()); }
    CStrategyRecord* GetAt(int index) const;
    void Clear() { m_records.clear(); }
    const CString& GetPath() const { return m_path; }

    // The whole file's text (UTF-8; the save writes it in the edition's code page).
    CString BuildText() const;

private:
    std::vector<std::unique_ptr<CStrategyRecord>> m_records;
    CString m_path;
    std::string m_held;  // the damaged file the last Load left in place
};

// A new key: a random GUID as "XXXXXXXX-XXXX-xxxx-XXXX-XXXXXXXXXXXX" (the
// third group in lower case). Empty when the system gives no GUID.
CString MakeGuidKey();
