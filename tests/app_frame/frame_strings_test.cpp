// Every text the main frame, its bars and status bar load by id exists in
// both editions (the ids are named constants, which the resource check of
// the tree does not see).
#include "resources/strings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const UINT kIds[] = {230,   6992,  6993,  6994,  6995,  6997,  6998,  6999,  7000,  7001,  7010,  7011,
                     35021, 37173, 37373, 37377, 38230, 38248, 38249, 38250, 38991, 38992, 38993, 43778,
                     43779, 43780, 43781, 43782, 43784, 43792, 44300, 44301, 44302, 44310, 47393, 47451,
                     47601, 47602, 47603, 57344, 57345, 59401, 60110};

TEST(FrameStrings, ExistInBothEditions) {
    for (UINT id : kIds) {
        for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
            std::string text;
            EXPECT_TRUE(sorvik::res::FindString(edition, id, text) && !text.empty()) << "string " << id;
        }
    }
}

} // namespace
