#pragma once
// What the page records (page set, page, area and pane records) ask of the
// program around them while a page document is read and written: the
// settings records of the modes, which modes this user may see, and the user's
// symbol lists and column sets a page carries. The records themselves read and
// write the document's structure -- tabs, areas, panes, their rectangles,
// modes and link groups, the check sum -- and keep the "Mode" element of a
// mode without a settings class as read.
//
// The program's answers (pagerecordservices.cpp) come from the mode class
// table, the user's rights (IsModeHidden) and the stock manager's list and
// title managers; a program built without them defines
// ProgramPageRecordServices itself.
#include "win32/types.h"

class CMapStringToPtr;
class CModeData;
class CPaneRecord;
class IAttrSet;

class IPageRecordServices {
public:
    virtual ~IPageRecordServices() = default;

    // ---- settings records of the modes
    // TRUE when the mode has a settings class here (CModeClassTable::GetClass).
    virtual BOOL HasModeClass(int mode) = 0;
    // A new settings record of the mode, or null.
    virtual CModeData* CreateModeData(int mode) = 0;
    // Reads a record from its "Mode" element: the current mode's counts as
    // initialised, another mode's reads "Init" and is read only when set.
    // FALSE (the user told) when the record refuses its attributes.
    virtual BOOL ReadModeData(CModeData& data, IAttrSet* mode, BOOL current, int version) = 0;
    // Writes "Init" and the record into its "Mode" element; FALSE on failure.
    virtual BOOL WriteModeData(CModeData& data, IAttrSet* mode, int version) = 0;

    // ---- the user
    // TRUE for a mode this user may not be shown (IsModeHidden).
    virtual BOOL IsModeHidden(int mode) = 0;

    // ---- lists a page carries
    // Adds the user symbol lists and column sets of a page element that the
    // managers lack (CPageRecord::ReadEmbeddedLists).
    virtual void ReadEmbeddedLists(IAttrSet* page) = 0;
    // Writes the pane's current symbol list ("SymbolList") or, with
    // `titles`, its user column set ("TitleList") into the element, once per
    // page (`written`); FALSE when the pane has none to write
    // (CPaneRecord::WriteListRef, WriteTitleRef).
    virtual BOOL WritePaneList(const CPaneRecord& pane, IAttrSet* element, CMapStringToPtr* written,
                               BOOL titles) = 0;
};

// The services the page records use.
IPageRecordServices& ProgramPageRecordServices();
