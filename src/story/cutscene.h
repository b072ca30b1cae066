// Cutscene: the family story's cutscenes; the value is the index into the cutscene
// manager's list of timeline assets. Depends on dd_core (reflection).
#pragma once
#include "platform/core/reflection.h"

namespace dd {

enum class Cutscene {
    DadWakeUpTimeLine,
    GrannySleepingTimeLine,
    MeetWithGranny,
    DiningTableTimeLine,
    BreakFastStartingTimeLine,
    GoToSchoolStartingTimeLine,
    TravelToSchoolTimeLine,
    MeetWithTheTeacherTimeLine,
    BossCallingForMeetingTimeLine,
    MeetingWithBossTimeLine,
    KidsMeetingWithDadTimeLine,
    KidsGoHomeTimeLine,
    GrannyHeadPainTimeLine,
    DadScoldKidTimeLine,
    IceCreamEatingTimeLine,
    ShopingTimeLine,
    KidsGotToyTimeLine,
    PickItemTimeLine,
    GiveMedicineTimeLine,
    KidsLorryTimeLine,
    WifeGoesToSleepTimeLine,
    MakeWifeHappyTimeLine,
};
DD_ENUM(Cutscene, {"DadWakeUpTimeLine", 0}, {"GrannySleepingTimeLine", 1}, {"MeetWithGranny", 2},
        {"DiningTableTimeLine", 3}, {"BreakFastStartingTimeLine", 4}, {"GoToSchoolStartingTimeLine", 5},
        {"TravelToSchoolTimeLine", 6}, {"MeetWithTheTeacherTimeLine", 7}, {"BossCallingForMeetingTimeLine", 8},
        {"MeetingWithBossTimeLine", 9}, {"KidsMeetingWithDadTimeLine", 10}, {"KidsGoHomeTimeLine", 11},
        {"GrannyHeadPainTimeLine", 12}, {"DadScoldKidTimeLine", 13}, {"IceCreamEatingTimeLine", 14},
        {"ShopingTimeLine", 15}, {"KidsGotToyTimeLine", 16}, {"PickItemTimeLine", 17}, {"GiveMedicineTimeLine", 18},
        {"KidsLorryTimeLine", 19}, {"WifeGoesToSleepTimeLine", 20}, {"MakeWifeHappyTimeLine", 21})

/// Number of cutscenes the story names.
constexpr int kCutsceneCount = 22;

}  // namespace dd
