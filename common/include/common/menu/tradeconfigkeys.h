#pragma once
// Names of the elements and attributes of the trade configuration documents
// (root "VexoConfig": trade layout, menus, views and bars), of the kept-order
// records of the trade side, and the window class of the main frame. Every
// reader and writer of those documents uses these names, never literals of its
// own. Keys are compared exactly: szTcTypeLower ("type") and szTcType ("Type")
// are different attributes.
#include "win32/cstring.h"

#include <cstddef>

// Configuration document, views and menus.
extern const CString szTcVexoConfig;
extern const CString szTcTypeLower;
extern const CString szTcViewUrl;
extern const CString szTcServiceType;
extern const CString szTcGroupDocs;
extern const CString szTcMenu;
extern const CString szTcTradeMenu;
extern const CString szTcTradeMenu2007;
extern const CString szTcParam;
extern const CString szTcPopupMenu;
extern const CString szTcTrade;
extern const CString szTcQuery;
extern const CString szTcBook;
extern const CString szTcText;
extern const CString szTcUrl;
extern const CString szTcHtmlMode;
extern const CString szTcViewCount;
extern const CString szTcDescription;
extern const CString szTcTips;
extern const CString szTcInitDoc;
extern const CString szTcDefaultHome;
extern const CString szTcDisableIndicator;
extern const CString szTcGroupDoc;
extern const CString szTcViewPrefix;
extern const CString szTcClass;
extern const CString szTcInitView;
extern const CString szTcOrderView;
extern const CString szTcTrackView;
extern const CString szTcQueryView;
extern const CString szTcMatchView;
extern const CString szTcPreOrderView;
extern const CString szTcOrderBucket;
extern const CString szTcIconIndex;
extern const CString szTcType;
extern const CString szTcNoTitle;
extern const CString szTcViewData;

// Trade bar kinds.
extern const CString szTcTradeBar;
extern const CString szTcTradeStock;
extern const CString szTcTradeOption;
extern const CString szTcTradeOptionM;
extern const CString szTcTradeFutures;
extern const CString szTcTradeHK;
extern const CString szTcFooter;
extern const CString szTcUserUI;

// Kept orders and their order record.
extern const CString szTcKeepOrder;
extern const CString szTcOrders;
extern const CString szTcOrder;
extern const CString szTcID;
extern const CString szTcID2;
extern const CString szTcTSID;
extern const CString szTcDealAcc;
extern const CString szTcCreatorAcc;
extern const CString szTcDealAccUI;
extern const CString szTcDealTime;
extern const CString szTcDealType;
extern const CString szTcOFT;
extern const CString szTcOffset;
extern const CString szTcFT;
extern const CString szTcPT;
extern const CString szTcOT;
extern const CString szTcTT;
extern const CString szTcCond;
extern const CString szTcBS;
extern const CString szTcVol;
extern const CString szTcDP;
extern const CString szTcVolMatch;
extern const CString szTcVolCancel;
extern const CString szTcPrice;
extern const CString szTcOrderNo;
extern const CString szTcOrderNo2;
extern const CString szTcOID;
extern const CString szTcOMID;
extern const CString szTcODID;
extern const CString szTcOrderStatus;
extern const CString szTcStatusDesc;
extern const CString szTcOrderSource;
extern const CString szTcCurrencyID;
extern const CString szTcCurrencyName;
extern const CString szTcMarketName;
extern const CString szTcActionFlag;
extern const CString szTcOrderDateTime;
extern const CString szTcConfirmDateTime;

// Holdings, strategies and service sub-modes.
extern const CString szTcHolding;
extern const CString szTcStrategy;
extern const CString szTcName;
extern const CString szTcClassRule;
extern const CString szTcSupportGtC;
extern const CString szTcChkUI;
extern const CString szTcSubMode;
extern const CString szTcSSID;
extern const CString szTcGroupID;

// Long-lasting (good-till-cancelled) orders.
extern const CString szTcGTCRule;
extern const CString szTcGTCStartTime;
extern const CString szTcGTCStopDate;
extern const CString szTcGTCStopPrice;
extern const CString szTcGTCWebID;
extern const CString szTcGTCWebSeq;

// Broker, bar layout, strategy buttons and fees.
extern const CString szTcEmergeBroker;
extern const CString szTcEmergeBrokerName;
extern const CString szTcClassBarLayoutHandler;
extern const CString szTcTradeBarType;
extern const CString szTcStrategyButtons;
extern const CString szTcStrategyButton;
extern const CString szTcRefView;
extern const CString szTcKstOrdersFile;
extern const CString szTcFeeRate;
extern const CString szTcTaxRate;
extern const CString szTcSettleCurrency;

// The main frame's window class.
extern const CString szMainWndClass;

// Every key above, in this order (for checks over the whole set).
extern const CString* const g_tradeConfigKeys[];
extern const std::size_t g_tradeConfigKeyCount;
