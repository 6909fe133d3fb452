// The engine's chart description from a K-line chart settings record.
#include "chart/kchartengine.h"

#include "chart/kchartmodedata.h"
#include "chart/taobj.h"

void FillEngineChartSettings(CKChartModeData& data, int freq, KChartSettings& out)
{
    if (freq == 0)
        freq = data.GetFreq();
    // The parameter store follows what the chart is built with, so that an
    // indicator chosen later for a sub chart takes the parameters last used.
    data.SyncParamStoreForFreq(freq);
    kchart::KChartMainSettings* main = data.GetMainSettings(freq);
    const bool overlays = data.ShowOverlays() != FALSE;
    const bool averages = overlays && data.ShowMAOverlays() != FALSE;

    out = KChartSettings{};
    out.main.type = data.GetMainChartType(freq);
    for (int i = 0; i < kchart::KChartMainSettings::kMACount; ++i) {
        out.main.maShown[i] = averages && main->IsMAShown(i);
        out.main.maPeriod[i] = main->GetMAPeriod(i);
        out.main.maCalcType[i] = main->GetMACalcType(i);
        out.main.maBasis[i] = main->GetMABasisType(i);
    }
    out.main.alligator = overlays && main->GetAlligator();
    out.main.maChannel = overlays && main->GetMAChannel();
    out.main.bBand = overlays && main->GetBBand();
    for (int i = 0; i < 4; ++i) {
        out.main.maChannelValue[i] = main->GetMAChannelParam(i);
        out.main.bBandValue[i] = main->GetBBandParam(i);
    }
    out.main.sar = overlays && main->GetSAR();
    out.main.cdp = overlays && main->GetCDP();
    out.main.ikh = overlays && main->GetIKH();
    for (int i = 0; i < 3; ++i) {
        out.main.sarValue[i] = main->GetSARParam(i);
        out.main.ikhValue[i] = main->GetIKHParam(i);
    }
    out.main.pvhAccum = overlays && main->GetPVHAccum();
    out.main.pvhValue[0] = main->GetPVHAccumParam(0);
    out.main.pvhValue[1] = main->GetPVDisplayType();
    out.main.zigZag = overlays && main->GetZigZag();
    out.main.zigZagValue[0] = main->GetZGParam();
    out.main.zigZagValue[1] = main->GetZGParamType();
    out.main.zigZagValue[2] = main->GetZGCalcBasis();
    out.main.ctrlCost = overlays && main->GetCtrlCost();

    out.subs.clear();
    for (int j = 0; j < CKChartModeData::kSubCount; ++j) {
        const kchart::KChartSubChart* sub = data.GetSubChart(freq, j);
        ::KChartSubChart s;
        s.shown = sub->IsShown() != FALSE;
        s.indicatorId = sub->GetIndicator();
        for (int p = 0; p < 4; ++p) {
            s.params[p] = sub->GetParam(p);
            s.lineFlags[p] = sub->IsLineShown(p) ? 1 : 0;
        }
        s.paramText = sub->GetParamText();
        out.subs.push_back(s);
    }
    out.showGrid = data.GetShowGrid() != 0;
    out.showHighLowPrice = data.GetShowHighLowPrice() != 0;
    out.showSymbolID = data.GetShowSymbolID() != 0;
    out.lineWidth = data.GetLineWidth();
    out.drawTitles = overlays;
    // The trade signals: the record's ShowTickSignal on its daily chart of
    // line, candle or bar type.
    out.showSignals = freq == data.GetFreq() && data.IsTickSignalShown() != 0;
}

namespace {

// The engine's default chart at a frequency: the settings' default periods.
void FillDefaultChart(int freq, ::KChartMainSettings* main, ::KChartSubChart* volume)
{
    if (main) {
        kchart::KChartMainSettings m;
        kchart::SetDefaultMAPeriods(freq, &m);
        for (int i = 0; i < kchart::KChartMainSettings::kMACount; ++i)
            main->maPeriod[i] = m.GetMAPeriod(i);
    }
    if (volume) {
        kchart::KChartSubChart sub;
        for (int p = 0; p < 4; ++p)
            sub.SetParam(p, volume->params[p]);
        kchart::SetDefaultParams2001(freq, &sub);
        for (int p = 0; p < 4; ++p)
            volume->params[p] = sub.GetParam(p);
    }
}

// Registered when the library is loaded: the engine sits below it.
const bool g_defaultChartRegistered = (SetTADefaultChartFiller(&FillDefaultChart), true);

int MainChartTypeOf(CModeData* record, int frequency) {
    return static_cast<CKChartModeData*>(record)->GetMainChartType(frequency);
}

const bool g_mainChartTypeRegistered = (SetTAMainChartTypeReader(&MainChartTypeOf), true);

} // namespace
