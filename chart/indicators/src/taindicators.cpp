// The indicator classes of the chart engine's table (see taindicators.h).
#include "chart/taindicators.h"

#include "chart/taindformula.h"
#include "chart/taindma.h"
#include "chart/taindmomentum.h"
#include "chart/taindosc.h"
#include "chart/taindplayers.h"
#include "chart/taindprofile.h"
#include "chart/taindratio.h"
#include "chart/taindregistry.h"
#include "chart/taindserver.h"
#include "chart/taindserverids.h"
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
    case 3012: return &Make<CTAIndSAR>;
    case 3013: return &Make<CTAIndCDP>;
    case 3014: return &Make<CTAIndIKH>;
    case 3015: return &Make<CTAIndPVHAccum>;
    case 3016: return &Make<CTAIndZigZag>;
    case 3017: return &Make<CTAIndCtrlCost>;
    case 2001: return &Make<CTAInd2001>;
    case 2002: return &Make<CTAInd2002>;
    case 2003: return &Make<CTAInd2003>;
    case 2004: return &Make<CTAInd2004>;
    case 2005: return &Make<CTAInd2005>;
    case 2006: return &Make<CTAInd2006>;
    case 2007: return &Make<CTAInd2007>;
    case 2008: return &Make<CTAInd2008>;
    case 2009: return &Make<CTAInd2009>;
    case 2010: return &Make<CTAInd2010>;
    case 2011: return &Make<CTAInd2011>;
    case 2012: return &Make<CTAInd2012>;
    case 2013: return &Make<CTAInd2013>;
    case 2014: return &Make<CTAInd2014>;
    case 2015: return &Make<CTAInd2015>;
    case 2016: return &Make<CTAInd2016>;
    case 2017: return &Make<CTAInd2017>;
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
    case 1: return &Make<CTAInd1>;
    case 2: return &Make<CTAInd2>;
    case 3: return &Make<CTAInd3>;
    case 4: return &Make<CTAInd4>;
    case 5: return &Make<CTAInd5>;
    case 6: return &Make<CTAInd6>;
    case 7: return &Make<CTAInd7>;
    case 8: return &Make<CTAInd8>;
    case 9: return &Make<CTAInd9>;
    case 10: return &Make<CTAInd10>;
    case 11: return &Make<CTAInd11>;
    case 12: return &Make<CTAInd12>;
    case 13: return &Make<CTAInd13>;
    case 15: return &Make<CTAInd15>;
    case 21: return &Make<CTAInd21>;
    case 22: return &Make<CTAInd22>;
    case 23: return &Make<CTAInd23>;
    case 24: return &Make<CTAInd24>;
    case 25: return &Make<CTAInd25>;
    case 26: return &Make<CTAInd26>;
    case 27: return &Make<CTAInd27>;
    case 28: return &Make<CTAInd28>;
    case 29: return &Make<CTAInd29>;
    case 30: return &Make<CTAInd30>;
    case 31: return &Make<CTAInd31>;
    case 32: return &Make<CTAInd32>;
    case 33: return &Make<CTAInd33>;
    case 34: return &Make<CTAInd34>;
    case 35: return &Make<CTAInd35>;
    case 36: return &Make<CTAInd36>;
    case 41: return &Make<CTAInd41>;
    case 42: return &Make<CTAInd42>;
    case 43: return &Make<CTAInd43>;
    case 44: return &Make<CTAInd44>;
    case 14: return &Make<CTAInd14>;
    case 16: return &Make<CTAInd16>;
    case 17: return &Make<CTAInd17>;
    case 18: return &Make<CTAInd18>;
    case 19: return &Make<CTAInd19>;
    case 20: return &Make<CTAInd20>;
    case 48: return &Make<CTAInd48>;
    case 37: return &Make<CTAInd37>;
    case 38: return &Make<CTAInd38>;
    case 39: return &Make<CTAInd39>;
    case 40: return &Make<CTAInd40>;
    case 45: return &Make<CTAInd45>;
    case 46: return &Make<CTAInd46>;
    case 47: return &Make<CTAInd47>;
    case 49: return &Make<CTAInd49>;
    case 50: return &Make<CTAInd50>;
    case 51: return &Make<CTAInd51>;
    case 52: return &Make<CTAInd52>;
    case 53: return &Make<CTAInd53>;
    case 54: return &Make<CTAInd54>;
    case 201: return &Make<CTAInd201>;
    case 202: return &Make<CTAInd202>;
    case 203: return &Make<CTAInd203>;
    case 204: return &Make<CTAInd204>;
    case 205: return &Make<CTAInd205>;
    case 206: return &Make<CTAInd206>;
    case 207: return &Make<CTAInd207>;
    case 208: return &Make<CTAInd208>;
    case 209: return &Make<CTAInd209>;
    case 210: return &Make<CTAInd210>;
    case 211: return &Make<CTAInd211>;
    case 212: return &Make<CTAInd212>;
    case 213: return &Make<CTAInd213>;
    case 214: return &Make<CTAInd214>;
    case 218: return &Make<CTAInd218>;
    case 215: return &Make<CTAInd215>;
    case 216: return &Make<CTAInd216>;
    case 217: return &Make<CTAInd217>;
    case 219: return &Make<CTAInd219>;
    case 220: return &Make<CTAInd220>;
    case 221: return &Make<CTAInd221>;
    case 222: return &Make<CTAInd222>;
    case 223: return &Make<CTAInd223>;
    case 224: return &Make<CTAInd224>;
    case 225: case 226: case 227: case 228: case 229: case 230: case 231: case 232: return &Make<CTAInd225>;
    case 233: case 234: case 235: case 236: return &Make<CTAInd233>;
    case 101: return &Make<CTAInd101>;
    case 102: return &Make<CTAInd102>;
    case 103: return &Make<CTAInd103>;
    case 105: return &Make<CTAInd105>;
    case 106: return &Make<CTAInd106>;
    case 107: return &Make<CTAInd107>;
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
