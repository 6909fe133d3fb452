#pragma once
// ITAOverlayBands: a main-chart overlay drawn behind the bars as horizontal
// price bands. The volume-by-price histogram (id 3015, CTAIndPVHAccum of
// chart/indicators) implements it; the engine finds it among its overlays
// by id and maps the band edges to rows (CTAObj::MapOverlayBandsToY).
#include <vector>

// One band: its price range and the volume of the bars whose close lies in it.
struct PVHBin {
    double low = 0.0;
    double high = 0.0;
    double volume = 0.0;
};

class ITAOverlayBands {
public:
    virtual ~ITAOverlayBands() = default;
    // The bands over the shown bars, lowest first.
    virtual const std::vector<PVHBin>& GetBins() const = 0;
};
