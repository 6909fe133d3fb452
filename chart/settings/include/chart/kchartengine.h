#pragma once
// The chart engine's description of a chart (KChartSettings of
// chart/taobj.h) made from a K-line chart settings record: what a chart
// window hands the engine before it builds the indicators.
class CKChartModeData;
struct KChartSettings;

// The chart of frequency `freq` (the record's own frequency for 0):
//   - main chart: the kind by the main-chart rule (5, sub charts only, reads
//     as 1 while no sub chart 0-4 is shown), the eight moving averages, the
//     alligator, the moving-average channel and the Bollinger band; none of
//     the overlays while the record's overlays are switched off, and no
//     moving average while its moving-average overlays are;
//   - the six sub charts in order, each with its shown flag (a hidden area
//     is not shown), indicator, four parameters, text and line flags;
//   - grid, highest and lowest price marks and the line width.
void FillEngineChartSettings(CKChartModeData& data, int freq, KChartSettings& out);
