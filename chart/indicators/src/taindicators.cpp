// The indicator classes of the chart engine's table (see taindicators.h).
#include "chart/taindicators.h"

#include "chart/taindformula.h"
#include "chart/taindma.h"
#include "chart/taindmomentum.h"
#include "chart/taindosc.h"
#include "chart/taindprofile.h"
#include "chart/taindratio.h"
#include "chart/taindregistry.h"
#include "chart/taindserver.h"
#include "chart/taindtrend.h"
#include "chart/taindvolume.h"

#include <memory>

namespace {

template <class T>
std::shared_ptr<CTAIndicator> Make(const TAIndicatorParam& param, CTAObj* owner) {
    return std::make_shared<T>(param, owner);
}

// Whether an id belongs to the table (163 ids).
bool IsKnownId(int id) {
    return (id >= 1 && id <= 54) || id == 101 || id == 102 || id == 103 || id == 105 || id == 106 || id == 107 ||
           (id >= 201 && id <= 236) || (id >= 1001 && id <= 1033) || (id >= 2001 && id <= 2017) ||
           (id >= 3001 && id <= 3017);
}

// The class of a known id; null for the classes not built yet, which answer
// as unknown ids do.
TAIndicatorMaker MakerOf(int id) {
    if (id >= 3001 && id <= 3008) return &Make<CTAIndMA>;
    switch (id) {
    case 3009: return &Make<CTAIndAlligator>;
    case 3010: return &Make<CTAIndMAChannel>;
    case 3011: return &Make<CTAIndBBand>;
    case 3012: case 3013: case 3014: return &Make<CTAIndTrend>;
    case 3015: return &Make<CTAIndPVHAccum>;
    case 3016: return &Make<CTAIndZigZag>;
    case 3017: return &Make<CTAIndCtrlCost>;
    case 2001: return &Make<CTAInd2001>;
    case 2007: return &Make<CTAInd2007>;
    case 1001: return &Make<CTAInd1001>;
    case 1002: case 1003: return &Make<CTAInd1002>;
    case 1004: return &Make<CTAInd1004>;
    case 1012: return &Make<CTAInd1012>;
    case 1030: return &Make<CTAInd1030>;
    case 1032: return &Make<CTAInd1032>;
    case 1013: return &Make<CTAInd1013>;
    case 1014: return &Make<CTAInd1014>;
    case 1016: return &Make<CTAInd1016>;
    case 1019: return &Make<CTAInd1019>;
    case 1021: return &Make<CTAInd1021>;
    case 1023: return &Make<CTAInd1023>;
    case 1027: return &Make<CTAInd1027>;
    case 1033: return &Make<CTAInd1033>;
    case 1007: case 1008: return &Make<CTAInd1007>;
    case 1009: return &Make<CTAInd1009>;
    case 1010: return &Make<CTAInd1010>;
    case 1011: return &Make<CTAInd1011>;
    case 1022: return &Make<CTAInd1022>;
    case 1024: return &Make<CTAInd1024>;
    case 1025: return &Make<CTAInd1025>;
    case 1026: return &Make<CTAInd1026>;
    case 1029: return &Make<CTAInd1029>;
    case 1005: return &Make<CTAInd1005>;
    case 1006: return &Make<CTAInd1006>;
    case 1015: return &Make<CTAInd1015>;
    case 1017: return &Make<CTAIndADOsc>;
    case 1018: return &Make<CTAInd1018>;
    case 1020: return &Make<CTAInd1020>;
    case 1028: return &Make<CTAInd1028>;
    case 1031: return &Make<CTAInd1031>;
    default: break;
    }
    if (CTAIndServer::IsServerId(id)) return &Make<CTAIndServer>;
    if (CTAIndFormula::IsFormulaId(id)) return &Make<CTAIndFormula>;
    return nullptr;
}

constexpr int kLastId = 3017;

} // namespace

void RegisterTAIndicators() {
    for (int id = 1; id <= kLastId; ++id) {
        if (!IsKnownId(id)) continue;
        if (const TAIndicatorMaker make = MakerOf(id)) RegisterTAIndicatorMaker(id, make);
    }
}
