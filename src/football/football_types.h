// Football types shared by the whole penalty game: the goal areas a shot can end in, the
// goal-decision callback, the AI shot side and the national kits. Depends on core reflection.
#pragma once
#include <functional>
#include <string>

#include "platform/core/reflection.h"

namespace dd {

/// Where a shot ended; Normal and None are the ordinary outcomes, the rest score high.
enum class Area { Top = 0, Left = 1, Right = 2, Normal = 3, CornerLeft = 4, CornerRight = 5, None = 6 };
DD_ENUM(Area, {"Top", 0}, {"Left", 1}, {"Right", 2}, {"Normal", 3}, {"CornerLeft", 4}, {"CornerRight", 5}, {"None", 6})

/// The goal judge's decision: (isGoal, area).
using GoalEvent = std::function<void(bool, Area)>;

/// Side of the goal an AI shot goes to; Both draws one per shot.
enum class Direction { Left = 0, Right = 1, Both = 2 };
DD_ENUM(Direction, {"Left", 0}, {"Right", 1}, {"Both", 2})

/// National kits; only the member's name is used, in the kit texture path.
enum class Country {
    Brazil = 0, Croatia, Mexico, Cameroon, Spain, Netherlands, Chile, Australia, Colombia, Greece, CoteDivoire, Japan,
    Uruguay, CostaRica, England, Italy, Switzerland, Ecuador, France, Honduras, Argentina, BosniaAndHerzegovina, Iran,
    Nigeria, Germany, Portugal, Ghana, USA, Belgium, Algeria, Russia, Korea, None
};
DD_ENUM(Country, {"Brazil", 0}, {"Croatia", 1}, {"Mexico", 2}, {"Cameroon", 3}, {"Spain", 4}, {"Netherlands", 5},
        {"Chile", 6}, {"Australia", 7}, {"Colombia", 8}, {"Greece", 9}, {"CoteDivoire", 10}, {"Japan", 11},
        {"Uruguay", 12}, {"CostaRica", 13}, {"England", 14}, {"Italy", 15}, {"Switzerland", 16}, {"Ecuador", 17},
        {"France", 18}, {"Honduras", 19}, {"Argentina", 20}, {"BosniaAndHerzegovina", 21}, {"Iran", 22},
        {"Nigeria", 23}, {"Germany", 24}, {"Portugal", 25}, {"Ghana", 26}, {"USA", 27}, {"Belgium", 28},
        {"Algeria", 29}, {"Russia", 30}, {"Korea", 31}, {"None", 32})

/// The enumeration name of a country ("Brazil"...), "" for a value outside the enumeration.
std::string countryName(Country c);
/// Resource path of a country's kit texture: "Uniform/UniformFootball_" + name.
std::string uniformTexturePath(Country c);

/// A number as the game's log lines print it (up to 7 significant digits, no trailing zeros).
std::string formatNumber(float v);
}  // namespace dd
