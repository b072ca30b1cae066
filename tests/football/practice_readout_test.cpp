// The practice panel's words for the tuning values.
#include <gtest/gtest.h>

#include "football/practice_readout.h"

namespace dd {

TEST(PracticeReadout, SaysTheValuesInPlayersWords) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {PracticeReadout::speed(25.63f), "92 km/h"},
        {PracticeReadout::speed(18), "65 km/h"},
        {PracticeReadout::distance(-16.5f), "16.5 m"},
        {PracticeReadout::distance(-22.9f), "23 m"},
        {PracticeReadout::distance(-23), "23 m"},
        // the shooter faces +z: +x is his right; within half a metre is the middle
        {PracticeReadout::side(0), "Centre"},
        {PracticeReadout::side(-0.4f), "Centre"},
        {PracticeReadout::side(-7), "7 m left"},
        {PracticeReadout::side(3), "3 m right"},
        // the top level is the player's own keeper
        {PracticeReadout::keeperLevel(6, 13), "7 of 13"},
        {PracticeReadout::keeperLevel(0, 13), "1 of 13"},
        {PracticeReadout::keeperLevel(13, 13), "You"},
        {PracticeReadout::percent(0.5f), "50%"},
        {PracticeReadout::percent(1), "100%"},
        {PracticeReadout::bend(-1.3141f), "1.3 m left"},
        {PracticeReadout::bend(0.9981f), "1.0 m right"},
        {PracticeReadout::bend(0.01f), "Straight"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace dd
