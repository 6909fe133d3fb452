// The parameter objects callers hand to the trade library's calls.
#include "qvtradeproxy/tradeproxy.h"

#include <atomic>
#include <map>
#include <string>
#include <vector>

namespace {

// Holds the text fields and integer options of one call's parameters behind a reference count. The
// count starts at 1, so whoever gets the object from the factory owns a reference and must give it
// up through Release.
class TSParam final : public ITSParam {
public:
    long AddRef() override { return ++refs_; }
    long Release() override {
        const long left = --refs_;
        // `left` was copied beforehand because no member may be read after the delete.
        if (left == 0)
            delete this;
        return left;
    }
    int GetCount() override { return static_cast<int>(fields_.size()); }
    const char* GetField(int index) override {
        return index >= 0 && index < GetCount() ? fields_[static_cast<size_t>(index)].c_str() : nullptr;
    }
    int AddField(const char* text) override {
        // Null text still takes a slot, as an empty string, so later indexes keep their places.
        fields_.emplace_back(text ? text : "");
        return GetCount() - 1;
    }
    void SetOption(int index, int value) override { options_[index] = value; }
    int GetOption(int index) override {
        auto it = options_.find(index);
        return it == options_.end() ? 0 : it->second;
    }

private:
    ~TSParam() = default;
    std::atomic<long> refs_{1};
    std::vector<std::string> fields_;
    std::map<int, int> options_;
};

} // namespace

BOOL VTPCreateTSParam(ITSParam** param) {
    if (!param)
        return FALSE;
    *param = new TSParam;
    return TRUE;
}
