#pragma once
// Records: one data row of the report with its items (one per column item
// index), an optional preview item and optional child records (a tree).
// CXTPReportRecords is an owning list of records.
#include "kit/xtpreportrecorditem.h"

class CXTPReportRecords;
class CXTPPropExchange;

class CXTPReportRecord : public CCmdTarget {
    DECLARE_DYNCREATE(CXTPReportRecord)
public:
    CXTPReportRecord();
    ~CXTPReportRecord() override;

    // Appends an item at the next index; the record owns it. Returns it.
    CXTPReportRecordItem* AddItem(CXTPReportRecordItem* pItem);
    // Deletes every item (the preview item too).
    void RemoveAll();
    int GetItemCount() const { return static_cast<int>(m_arrItems.size()); }
    CXTPReportRecordItem* GetItem(int nIndex) const;
    // The item shown in a column (by the column's item index).
    CXTPReportRecordItem* GetItem(CXTPReportColumn* pColumn) const;
    int IndexOf(const CXTPReportRecordItem* pItem) const;

    void SetPreviewItem(CXTPReportRecordItemPreview* pItemPreview);
    CXTPReportRecordItemPreview* GetItemPreview() const { return m_pPreviewItem; }

    // Children (made on first use); the record owns them.
    CXTPReportRecords* GetChilds();
    BOOL HasChildren() const;
    CXTPReportRecord* GetParentRecord() const { return m_pParentRecord; }
    CXTPReportRecords* GetRecords() const { return m_pRecords; }
    // Position in the list that holds the record.
    int GetIndex() const { return m_nIndex; }

    void SetVisible(BOOL bVisible) { m_bVisible = bVisible; }
    BOOL IsVisible() const { return m_bVisible; }
    void SetExpanded(BOOL bExpanded) { m_bExpanded = bExpanded; }
    BOOL IsExpanded() const { return m_bExpanded; }
    void SetEditable(BOOL bEditable) { m_bEditable = bEditable; }
    BOOL IsEditable() const { return m_bEditable; }

    // A filtered record gets no row when the control populates.
    virtual BOOL IsFiltered() const { return FALSE; }
    // Called for every cell of the record's rows before it is drawn, after the
    // row filled the metrics with the defaults and the item's caption.
    virtual void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {}
    // Reading and writing the record through the kit's property exchange; the
    // base exchanges nothing of its own.
    virtual void DoPropExchange(CXTPPropExchange* pPX) {}

private:
    std::vector<CXTPReportRecordItem*> m_arrItems;
    CXTPReportRecordItemPreview* m_pPreviewItem = nullptr;
    CXTPReportRecords* m_pChildren = nullptr;
    CXTPReportRecord* m_pParentRecord = nullptr;
    CXTPReportRecords* m_pRecords = nullptr;
    int m_nIndex = -1;
    BOOL m_bVisible = TRUE;
    BOOL m_bExpanded = TRUE;
    BOOL m_bEditable = TRUE;
    friend class CXTPReportRecords;
};

class CXTPReportRecords : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPReportRecords)
public:
    // bOwner FALSE: a list that only refers to records kept elsewhere.
    explicit CXTPReportRecords(BOOL bOwner = TRUE);
    ~CXTPReportRecords() override;
    CXTPReportRecords(const CXTPReportRecords&) = delete;
    CXTPReportRecords& operator=(const CXTPReportRecords&) = delete;

    // In virtual mode the control's list counts the virtual rows and gives the
    // template record for each of them.
    int GetCount() const { return m_pVirtualRecord ? m_nVirtualCount : static_cast<int>(m_arr.size()); }
    CXTPReportRecord* GetAt(int nIndex) const;
    // Appends a record (owned when the list is an owner); returns it.
    CXTPReportRecord* Add(CXTPReportRecord* pRecord);
    void InsertAt(int nIndex, CXTPReportRecord* pRecord);
    // Removes and deletes (owner) the record at nIndex.
    void RemoveAt(int nIndex);
    // Removes and deletes the record; -1 when it is not in the list, else its
    // former index.
    int RemoveRecord(CXTPReportRecord* pRecord);
    void RemoveAll();
    int IndexOf(const CXTPReportRecord* pRecord) const;
    CXTPReportRecord* GetOwnerRecord() const { return m_pOwnerRecord; }

private:
    void Reindex(int from);
    std::vector<CXTPReportRecord*> m_arr;
    BOOL m_bOwner;
    CXTPReportRecord* m_pOwnerRecord = nullptr;
    CXTPReportRecord* m_pVirtualRecord = nullptr;
    int m_nVirtualCount = 0;
    friend class CXTPReportRecord;
    friend class CXTPReportControl;
};
