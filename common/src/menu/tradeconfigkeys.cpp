// The texts of the trade configuration keys, in one place.
#include "common/menu/tradeconfigkeys.h"

// Configuration document, views and menus.
const CString szTcVexoConfig("VexoConfig");
const CString szTcTypeLower("type");
const CString szTcViewUrl("ViewUrl");
const CString szTcServiceType("ServiceType");
const CString szTcGroupDocs("GroupDocs");
const CString szTcMenu("Menu");
const CString szTcTradeMenu("TradeMenu");
const CString szTcTradeMenu2007("TradeMenu2007");
const CString szTcParam("Param");
const CString szTcPopupMenu("PopupMenu");
const CString szTcTrade("Trade");
const CString szTcQuery("Query");
const CString szTcBook("Book");
const CString szTcText("Text");
const CString szTcUrl("Url");
const CString szTcHtmlMode("HtmlMode");
const CString szTcViewCount("ViewCount");
const CString szTcDescription("Description");
const CString szTcTips("Tips");
const CString szTcInitDoc("InitDoc");
const CString szTcDefaultHome("DefaultHome");
const CString szTcDisableIndicator("DisableIndicator");
const CString szTcGroupDoc("GroupDoc");
const CString szTcViewPrefix("View-");
const CString szTcClass("Class");
const CString szTcInitView("InitView");
const CString szTcOrderView("OrderView");
const CString szTcTrackView("TrackView");
const CString szTcQueryView("QueryView");
const CString szTcMatchView("MatchView");
const CString szTcPreOrderView("PreOrderView");
const CString szTcOrderBucket("OrderBucket");
const CString szTcIconIndex("IconIndex");
const CString szTcType("Type");
const CString szTcNoTitle("NoTitle");
const CString szTcViewData("ViewData");

// Trade bar kinds.
const CString szTcTradeBar("TradeBar");
const CString szTcTradeStock("TradeStock");
const CString szTcTradeOption("TradeOption");
const CString szTcTradeOptionM("TradeOptionM");
const CString szTcTradeFutures("TradeFutures");
const CString szTcTradeHK("TradeHK");
const CString szTcFooter("Footer");
const CString szTcUserUI("UserUI");

// Kept orders and their order record.
const CString szTcKeepOrder("KeepOrder");
const CString szTcOrders("Orders");
const CString szTcOrder("Order");
const CString szTcID("ID");
const CString szTcID2("ID2");
const CString szTcTSID("TSID");
const CString szTcDealAcc("DealAcc");
const CString szTcCreatorAcc("CreatorAcc");
const CString szTcDealAccUI("DealAccUI");
const CString szTcDealTime("DealTime");
const CString szTcDealType("DealType");
const CString szTcOFT("OFT");
const CString szTcOffset("Offset");
const CString szTcFT("FT");
const CString szTcPT("PT");
const CString szTcOT("OT");
const CString szTcTT("TT");
const CString szTcCond("Cond");
const CString szTcBS("BS");
const CString szTcVol("Vol");
const CString szTcDP("DP");
const CString szTcVolMatch("VolMatch");
const CString szTcVolCancel("VolCancel");
const CString szTcPrice("Price");
const CString szTcOrderNo("OrderNo");
const CString szTcOrderNo2("OrderNo2");
const CString szTcOID("OID");
const CString szTcOMID("OMID");
const CString szTcODID("ODID");
const CString szTcOrderStatus("OrderStatus");
const CString szTcStatusDesc("StatusDesc");
const CString szTcOrderSource("OrderSource");
const CString szTcCurrencyID("CurrencyID");
const CString szTcCurrencyName("CurrencyName");
const CString szTcMarketName("MarketName");
const CString szTcActionFlag("ActionFlag");
const CString szTcOrderDateTime("OrderDateTime");
const CString szTcConfirmDateTime("ConfirmDateTime");

// Holdings, strategies and service sub-modes.
const CString szTcHolding("Holding");
const CString szTcStrategy("Strategy");
const CString szTcName("Name");
const CString szTcClassRule("ClassRule");
const CString szTcSupportGtC("SupportGtC");
const CString szTcChkUI("ChkUI");
const CString szTcSubMode("SubMode");
const CString szTcSSID("SSID");
const CString szTcGroupID("GroupID");

// Long-lasting (good-till-cancelled) orders.
const CString szTcGTCRule("GTCRule");
const CString szTcGTCStartTime("GTCStartTime");
const CString szTcGTCStopDate("GTCStopDate");
const CString szTcGTCStopPrice("GTCStopPrice");
const CString szTcGTCWebID("GTCWebID");
const CString szTcGTCWebSeq("GTCWebSeq");

// Broker, bar layout, strategy buttons and fees.
const CString szTcEmergeBroker("EmergeBroker");
const CString szTcEmergeBrokerName("EmergeBrokerName");
const CString szTcClassBarLayoutHandler("ClassBarLayoutHandler");
const CString szTcTradeBarType("TradeBarType");
const CString szTcStrategyButtons("StrategyButtons");
const CString szTcStrategyButton("StrategyButton");
const CString szTcRefView("RefView");
const CString szTcKstOrdersFile("KstOrdersFile");
const CString szTcFeeRate("FeeRate");
const CString szTcTaxRate("TaxRate");
const CString szTcSettleCurrency("SettleCurrency");

// The main frame's window class.
const CString szMainWndClass("SORVIKMainWnd");

const CString* const g_tradeConfigKeys[] = {
    &szTcVexoConfig,
    &szTcTypeLower,
    &szTcViewUrl,
    &szTcServiceType,
    &szTcGroupDocs,
    &szTcMenu,
    &szTcTradeMenu,
    &szTcTradeMenu2007,
    &szTcParam,
    &szTcPopupMenu,
    &szTcTrade,
    &szTcQuery,
    &szTcBook,
    &szTcText,
    &szTcUrl,
    &szTcHtmlMode,
    &szTcViewCount,
    &szTcDescription,
    &szTcTips,
    &szTcInitDoc,
    &szTcDefaultHome,
    &szTcDisableIndicator,
    &szTcGroupDoc,
    &szTcViewPrefix,
    &szTcClass,
    &szTcInitView,
    &szTcOrderView,
    &szTcTrackView,
    &szTcQueryView,
    &szTcMatchView,
    &szTcPreOrderView,
    &szTcOrderBucket,
    &szTcIconIndex,
    &szTcType,
    &szTcNoTitle,
    &szTcViewData,
    &szTcTradeBar,
    &szTcTradeStock,
    &szTcTradeOption,
    &szTcTradeOptionM,
    &szTcTradeFutures,
    &szTcTradeHK,
    &szTcFooter,
    &szTcUserUI,
    &szTcKeepOrder,
    &szTcOrders,
    &szTcOrder,
    &szTcID,
    &szTcID2,
    &szTcTSID,
    &szTcDealAcc,
    &szTcCreatorAcc,
    &szTcDealAccUI,
    &szTcDealTime,
    &szTcDealType,
    &szTcOFT,
    &szTcOffset,
    &szTcFT,
    &szTcPT,
    &szTcOT,
    &szTcTT,
    &szTcCond,
    &szTcBS,
    &szTcVol,
    &szTcDP,
    &szTcVolMatch,
    &szTcVolCancel,
    &szTcPrice,
    &szTcOrderNo,
    &szTcOrderNo2,
    &szTcOID,
    &szTcOMID,
    &szTcODID,
    &szTcOrderStatus,
    &szTcStatusDesc,
    &szTcOrderSource,
    &szTcCurrencyID,
    &szTcCurrencyName,
    &szTcMarketName,
    &szTcActionFlag,
    &szTcOrderDateTime,
    &szTcConfirmDateTime,
    &szTcHolding,
    &szTcStrategy,
    &szTcName,
    &szTcClassRule,
    &szTcSupportGtC,
    &szTcChkUI,
    &szTcSubMode,
    &szTcSSID,
    &szTcGroupID,
    &szTcGTCRule,
    &szTcGTCStartTime,
    &szTcGTCStopDate,
    &szTcGTCStopPrice,
    &szTcGTCWebID,
    &szTcGTCWebSeq,
    &szTcEmergeBroker,
    &szTcEmergeBrokerName,
    &szTcClassBarLayoutHandler,
    &szTcTradeBarType,
    &szTcStrategyButtons,
    &szTcStrategyButton,
    &szTcRefView,
    &szTcKstOrdersFile,
    &szTcFeeRate,
    &szTcTaxRate,
    &szTcSettleCurrency,
    &szMainWndClass,
};
const std::size_t g_tradeConfigKeyCount = sizeof g_tradeConfigKeys / sizeof g_tradeConfigKeys[0];
