// The chances a score foretells: per mille that sum to the whole, mirrored between the sides,
// and never worse for a better score.
#include "eval/win_chances.h"

#include <gtest/gtest.h>

namespace {

TEST(Wdl_of, SumsToTheWholeMirrorsAndGrowsWithTheScore) {
    for (const Wdl_model model : {Wdl_model{264, 196}, Wdl_model{172, 120}, Wdl_model{0, 50}}) {
        Wdl last = Wdl_of(-5000, model);
        for (int cp = -5000; cp <= 5000; ++cp) {
            const Wdl wdl = Wdl_of(cp, model);
            ASSERT_EQ(wdl.win + wdl.draw + wdl.loss, 1000) << cp;
            ASSERT_GE(wdl.draw, 0) << cp;
            ASSERT_GE(wdl.win, last.win) << cp;
            ASSERT_LE(wdl.loss, last.loss) << cp;
            const Wdl mirrored = Wdl_of(-cp, model);
            ASSERT_EQ(wdl.win, mirrored.loss) << cp;
            last = wdl;
        }
        const Wdl even = Wdl_of(0, model);
        EXPECT_EQ(even.win, even.loss);
        EXPECT_EQ(Wdl_of(5000, model).win, 1000);
    }
    EXPECT_EQ(Wdl_of_mate(true).win, 1000);
    EXPECT_EQ(Wdl_of_mate(false).loss, 1000);
}

}  // namespace
