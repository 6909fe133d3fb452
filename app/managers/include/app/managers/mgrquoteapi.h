#pragma once
// The manager of the broker's own quote library "qvHaldenQuoteObj", loaded by
// name in the first pass and freed in the last. Without the library, or
// without one of its start functions, the manager stays inactive and start-up
// goes on; "QuoteAPI" 0 in section RT of qv.ini keeps it from being loaded.
// It has no window of its own.
#include "common/managers/mgrbase.h"

class MgrQuoteAPI : public CMgrBase {
public:
    MgrQuoteAPI();
    ~MgrQuoteAPI() override;

    int InitPre(int* pContinue) override;
    int InitPos(CWnd* pParent) override;
    int TermPos() override;

    // Whether the broker's library is loaded.
    BOOL IsLoaded() const { return m_hLibrary != nullptr; }

    static constexpr const char* kLibraryName = "qvHaldenQuoteObj";
    static constexpr const char* kClassId = "EF7F97C3-838F-424d-855B-6925A73388A6";
    static constexpr const char* kInstanceId = "qvHaldenQuoteObj.Application";

private:
    HMODULE m_hLibrary = nullptr;
};
