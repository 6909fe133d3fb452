#pragma once
// A user folder copied into another: the set-up commands give a new user the
// shared user folder's folders and files, and the frame manager copies
// between the shared and the per-user folders (CFrameMgr::CopyUserFolder).
#include "win32/cstring.h"
#include "win32/types.h"

// The default files of a user's Data folder that CopyUserFolderTree copies.
inline constexpr const char* kUserFolderDefaultFiles =
    "qvSysFile.dll,qvSysTitle.dll,TitleList.xml,SymbolList.xml,AutoPlayList.xml,SysParam.xml,BookMark.xml,"
    "minimode.xml,MiniTradeQuote.xml,ChartStyle.xml,OrderBucket.xml,CommonPage.xml,AlertList.xml,"
    "TradeSetting.xml,StrategyHistory.xml";

// Copies a user folder into another: from `first` to `second` with
// `direction` set, else the other way. The subfolders Favorite, Layout, Page,
// Recent, Sound and Plugin with everything in them, then the default files
// of the Data folder. Files the target has already are copied over; a missing
// source item is skipped. Nothing for equal folders.
void CopyUserFolderTree(const CString& first, const CString& second, BOOL direction);
