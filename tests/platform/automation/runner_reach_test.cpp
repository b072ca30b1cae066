// Everything the game's components name in their data model and interface is reachable by the
// scenario runner and by scene data: each "Type: member ..." line below lists a registered type
// and the fields, properties, operations, shared instances and bus events it must expose under
// those exact names. The list covers the menus and progress, the story's triggers, cutscenes
// and dialogue, the story counters and the football timer, the whole football game, the
// archery activity with its fruit, targets and bow control, and the ad manager. A name that disappears from the registry, or a new gap, fails here by name.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/core/reflection.h"

namespace dd {
namespace {

// Holds a table of names against the type registry, so that renaming or dropping one that scenes
// or scenarios use is caught here. The single test below splits each entry into a type and its
// members, finds the type in TypeRegistry and asks its TypeInfo for each member. Misses are
// gathered and reported together at the end. Just the names are compared: no object is made, no
// operation is run, and a field's type or value is not looked at. The order of the entries and of
// the members within them makes no difference.
const char* const kReachable[] = {
    "Activity: ActivityComplete ActivityFailed Init OnActivityInit OnComplete OnFailed OnInit OnInitDelayTimer UI",
    "ActivityManager: Activities Activity GetActivites GetRefferences Init Instance NexActivityUnlock NextActivity "
    "saveManager",
    "AdsManager: InitializeInterstitialAds InitializeRewardedAds LoadInterstitial OnAdReceivedRewardEvent "
    "OnBannerAdClosedEvent OnBannerAdFailedToLoadEvent OnBannerAdFailedToOpenEvent OnBannerAdLoadedEvent "
    "OnBannerAdOpenedEvent OnInterstitialAdClosedEvent OnInterstitialAdErorEvent OnInterstitialAdOpenedEvent "
    "OnRewardedAdClosedEvent OnRewardedAdErorEvent OnRewardedAdOpenedEvent RequestBanner ShowInterstitial "
    "ShowRewarded bannerAdView instance",
    "ArcheryController: ArcheryMode PlayerAnimator ReleaseArrow Shoot ShootButton ShootButtonEventTrigger",
    "ArcheryManager: AISpawner ActivityComplete ActivityFailed AnimatingCamera AnimatingCharacters ArrowCheck "
    "ArrowImage ArrowText Arrows ArrowsLength Continue Controls ControlsOff ControlsOn CurrentArrows "
    "CurrentTargetText CurrentTargets DontSkip HealthDamage HealthSlider HealthSliderSprites Home Init "
    "LevelTargets Loading LosePanel LoseSound MiniMap Next ObjectivesController ObjectivesPanel ObjectivesText "
    "Pause PausePanel Player PlayerCamera PlayerHealth Players Restart Resume Skip SkipPanel TargetCheck "
    "WinPanel WinSound count instance sliderBar",
    "ArcheryManagerNew: ShootButton ShootButtonEventTrigger instance",
    "Arrow: sprite tar",
    "Bow: ArrowPrefab GrapThreshold m_Animator m_CurrentArrow m_End m_PullValue m_PullingHand m_Socket m_Start",
    "ArmSystem: bone1 bone2 bone3",
    "AutoResetAfterShootFinish: RandomNewPos resetAfter",
    "BallDataRecord: angularSpeed speed",
    "BallTarget: _ball _ballRigidBody _ballTarget _ballTargetPrevious _endPoint _isShoot event_shoot share "
    "shootFinish",
    "BoneData: bone1 bone2 bone3",
    "ButtonEventsAssign: AddConditionalEvent AssignEvents ConditionalEvents Events OnButtonClick "
    "RemoveConditionalEvent",
    "CameraDetection: act",
    "CameraManager: EventBeginIntroMovement EventEndIntroMovement EventReset MoveCameraWhenShoot _FOVlandscape "
    "_FOVportrait _cameraBack _cameraMain _cameraMainComponent _camerasMain _colliderFullScreen _currentFOV "
    "_isCameraMoving _tweenCamera cameraFinishMoving cameraMainDistanceToBall cameraMainY eventShoot "
    "introMovement isPortrait reset share testXZ testY turnOff turnOn updateCameraFOV yBackCamera",
    "CharacterSelection: Back BackLevel Buy Cash Controls MoreCahBtn MoreCash Next Play PlayBtn Price PricePnl "
    "SecondViews Views _currentView back buyBtn chIndex characters lockImg next prices",
    "ColourSelection: SelectColour loading sliderBar",
    "ConditionalTriggerEvents: FollowUpEvents OnEvent",
    "DataShootAI: _distance _yEnd_Max_When_Mid_Max _yEnd_Max_When_Mid_Min _yEnd_Min_When_Mid_Max "
    "_yEnd_Min_When_Mid_Min _yMid_Max _yMid_Min",
    "DelayTriggerEvent: Events FocusPoint TimerText TriggerEvent foucsAuto",
    "DemoGoalKeeper: AutoShoot OnNewTurn _autoShoot forceGKAtInit shootAfter",
    "DemoShoot: IsWallKick OnClick_NewTurnRandomPosition OnClick_NewTurnSamePosition Reset _isWallKick "
    "initialGKLevel share",
    "DemoShootAI: AutoShoot OnNewTurn _autoShoot forceShootByAI shootAfter",
    "Dialogue: _Dialogue",
    "DialogueManager: DialoguePanel LoadDialogue Sentence ShowDialoguePanel StopDialog instance",
    "Env_Active: _env",
    "EventTouch: _currentPos _currentTime _deltaPos _deltaTime _isMoved _isMultiTouchBegan _phase _previousPos "
    "_touchThresHold eventSwipeDown eventSwipeLeft eventSwipeRight eventSwipeUp eventTap eventTouch "
    "eventTouchBegan eventTouchEnded eventTouchMoved eventTouchMultiTouchBegan eventTouchMultiTouchEnded "
    "eventTouchStationary share",
    "EventTriggers: OnEnableEvent OnStartEvent",
    "FruitSmasher: DamageOnPlayer DecalPoint DestroyFruit Explosion Fruit Paint PlayerTarget Speed Squash Target "
    "decalSize healthSlider smashed",
    "Fading: BeginFade FadeOutTexture FadeSpeed Instance alpha drawDepth fadeDir",
    "FootBallGameManager: ActivityComplete ActivityFailed AnimatingCharacters Characters Controls CurrentGoal "
    "DontSkip EndingCamera Goal GoalChecker GoalsText GoalsToDo Home Loading LosePanel LoseSound MaxGoal Next "
    "Pause PausePanel Restart Resume ShowTutorial Skip SkipLevel SkipPanel TutorialsPanel WinPanel WinSound "
    "instance sliderBar",
    "GKDebug: OnChangeGKLevel _labelLevelGK _labelPredictFactor _sliderLevelGK _sliderPredictFactor "
    "onValueChange_PredictFactor onValueChanged_LevelGK",
    "GKHorizontalFlyDebug: OnChangeFlyDistance OnChangeIsAIControl OnClick_GKMoveLeft OnClick_GKMoveRight "
    "OnToggle_BeGoalKeeper _buttonGKLeft _buttonGKRight _buttonShoot _labelGKDeltaDistance "
    "_sliderGKDeltaDistance onValueChange_GKDeltaDistance share",
    "GoalDetermine: EventFinishShoot _areaCornerLeft _areaCornerRight _areaLeft _areaRight _areaTop _ball "
    "_centerCritical _centerNormal _contactPointWithPole _count1 _count2 _count3 _distance _effectCornerLeft "
    "_effectCornerRight _effectLeft _effectRight _effectTop _goalCheck _iconGoalSuccess _matCenter _pointBack "
    "_pointDown _pointLeft _pointRight _pointUp _poleArea _poleLeft _poleRight _posCur _posPrev eventShoot "
    "flashingHighScoreAreas hitPole reset setGoalSuccesIcon share",
    "GoalKeeper: EventBallHitGK UpdateIK _animator _animatorSave _ball _ballTarget _cachedTrans _delayFactor "
    "_direction _distance _goalKeeperZ _height _isJumped _isShootEnd _isTouchedTheBall _jumpDuration _matGK "
    "_maxDistance _maxHeight _minDistance _minHeight _predictFactor _speedBall _startTime "
    "_timeLeftForBallToReachEndPoint _updateDirection _weight armLeft armRight baseFreeHitWeight distanceWeight "
    "evaluateTarget hitWeight isEvaluateTarget onAnimEnd_Idle placeGK reset setUniform share updateFrame "
    "updateParams",
    "GoalKeeperClone: _pointLeft _pointRight cacheTrans nearDistanceLeft nearDistanceRight share",
    "GoalKeeperHorizontalFly: EventChangeFlyDistance EventChangeIsAIControl IsAIControl MoveGKToLeft "
    "MoveGKToRight _animator _cachedTrans _curve _deltaDistance _goalKeeper _isAIControl _isShoot "
    "_postSaveMoveDuration _postSaveMoveDurationDeltaTime _postSaveMoveSpeed _sign beginX deltaX endX isSaving "
    "justFinishSaving previousIsSaving reset setFlyDistance share",
    "GoalKeeperLevel: EventChangeLevel _animator _animatorClone _animatorControllerClones _animatorControllers "
    "_level _levels _previousLevel getMaxLevel setGKControlByHuman setGKPreviousLevel setLevel share",
    "GameManager: ActivityComplete ActivityFailed Car CarCamera CarControls Controls ControlsOff ControlsOn "
    "DontSkipLevel DoubleLevelCash DoubleRewardButton Env Init LevelWinText LosePanel MainMenu Next "
    "ObjectivesPanel Pause PausePanel PlayerCamera PlayerRun Resume SetCarPositionAndRotation "
    "SetDeathbyGameOver SetObjectivesText SetPlayerScale SetPositionAndRotation SkipLevel SkipPanel "
    "TrafficSpawner WinPanel infoBtn instance loading minimap nextBtn objectivesText player restart "
    "setMapOf skipBtn sliderBar",
    "GoalKeeperRecord: OnPreparedNextTurn OnShoot Replay StopReplay _animatorGK _deltaTimeRecord _index _timer "
    "_transGK armLeft armRight boneLeftRecord boneRightRecord positionGK share shouldCapture shouldReplay",
    "GoalKeeperSideMotion: OnChangeLevel _animator _levelGK _shouldMove baseSpeed share",
    "InternetChecker: ExitGame internetCheckerPanel",
    "LevelCountManager: CountCheck CountText CurrentActivity IncrementHitEvent SetMaxCount count instance "
    "maxCount maxCountText setCountText setCurrentActivity",
    "LevelGK: _flyDistance _moveSpeed",
    "LevelManager: GetLevels Init Levels instance",
    "LevelSelection: Back Levels LvlSelectionSound PlayArcheryLvl PlayEnv PlayFootBall PlayLvl levels loading "
    "playBtn sliderBar",
    "LoadScene1: LoadSceneName",
    "MainMenu: Adds GoogleAnalytic Loading LoadingSlider LoadingText More MoreGames Rate RateUs SceneLoad "
    "operation",
    "MainMenuEvent: CloseInfoBtn MainMenuAnimator SetPlayButtonAnimation ShowInfoBtn anim infoBtn",
    "MenuManager: Environment SensitivitSlider loading moreGames play privacypolicy rateUs setSensitivity "
    "settingsPanel sliderBar",
    "ModeSelection: Back EntertainmentMode FamilyMode Loading sliderBar",
    "MyMultiSelection: _gos count",
    "MyTimer: LevelTimes SetTaskTime _gameManager checkTime level maxValue setval textCount timerText timetxt",
    "ObjectivesBehaviour: CloseObjectives ShowObjectives StopObjectives objectivesPanel",
    "Pole: _myPole",
    "PositionRotationData: pos rot",
    "PrefsManager: ActivityPref ArcheryActivityPref CarStatus CashPref CharacterPref EnvPref "
    "FootBallActivityPref ModePref UnlockedActivityPref UnlockedArcheryActivityPref "
    "UnlockedFootBallActivityPref",
    "RecordDebug: Replay StopReplay _Replay",
    "RandomPointOnNavMesh: AI AICount CurrentAI GrannyPosition LevelsAI PlayerPosition RandomPoint SpawnAI "
    "healthSlider instance range",
    "RunAfter: _owner _runTask cleanUp removeTask removeTasks",
    "SaveManager: Activity Cash Init Instance",
    "SaveManagerNew: Coins Level UnlockLevel",
    "Shoot: BallPositionX BallPositionZ EventBallContact EventChangeBallLimit EventChangeBallX EventChangeBallZ "
    "EventChangeSpeedZ EventDidPrepareNewTurn EventShoot _ball _ballControlLimit _ballParent _ballPostitionX "
    "_ballPostitionZ _ballShadow _ballTarget _cachedTrans _canControlBall _curPos _distanceMaxX _distanceMaxZ "
    "_distanceMinX _distanceMinZ _effect _enableTouch _hit _isInTutorial _isShoot _isShooting _mainCam _prePos "
    "_speedMax _speedMin _zVelocity beginPos calculateFactors disableTouch enableEffect enableTouch factorDown "
    "factorDownConstant factorLeftRight factorLeftRightConstant factorLeftRightMultiply factorUp "
    "factorUpConstant goalEvent minDistance mouseBegin mouseEnd mouseMove orientation reset screenHeight "
    "screenWidth share",
    "ShootAI: BallPositionX BallPositionZ EventBallContact EventChangeBallLimit EventChangeBallX "
    "EventChangeBallZ EventChangeCurveRange EventChangeSpeedZ EventDidPrepareNewTurn EventShoot _animationCurve "
    "_ball _ballControlLimit _ballParent _ballPath _ballPostitionX _ballPostitionZ _ballShadow _ballTarget "
    "_cachedTrans _canControlBall _curPos _curveLevel _difficulty _distanceMaxX _distanceMaxZ _distanceMinX "
    "_distanceMinZ _effect _enableTouch _hit _index _isInTutorial _isShoot _isShootByAI _isShooting _mainCam "
    "_maxLeft _maxRight _multiSelection _prePos _remainTimeToNextPointZ _shootDirection _speedMax _speedMin "
    "_zVelocity beginPos calculateFactors createPath dataShootAI disableTouch easeType enableEffect enableTouch "
    "factorDown factorDownConstant factorLeftRight factorLeftRightConstant factorLeftRightMultiply factorUp "
    "factorUpConstant findPointInPathAtZ goalEvent minDistance mouseBegin mouseEnd mouseMove orientation reset "
    "screenHeight screenWidth share shareAI shoot willBeShootByUser yEnd yMiddle yVelocityTarget",
    "ShootAIDebug: OnClick_Shoot _labelCurve _labelYEnd _labelYMiddle _sliderCurveRange onChange_CurveLevel "
    "onChange_CurveRange onChange_Difficulty onChange_TestForceGKAI onChange_yEnd onChange_yMiddle "
    "onValueChanged_PopupShootDirection",
    "ShootDebug: OnChangeBallControlLimit OnChangeBallX OnChangeBallZ OnChangeSpeedZ OnChange_SlideSpeedZ "
    "OnChange_SliderBallControlLimit OnChange_SliderBallX OnChange_SliderBallZ _labelBallControlLimit "
    "_labelBallX _labelBallZ _labelSpeedZ _sliderBallControlLimit _sliderBallX _sliderBallZ _sliderVelocityZ",
    "ShootRecord: OnPreparedNextTurn OnShoot OnShootFinished _index ballNearLimit ballRecordPosRot "
    "ballRecordSpeed fullRecord posBallReplay share shouldCapture shouldReplay",
    "SimpleMatchLogic: CountGoalAi CountGoalMe NextTurn OnChange_ShootAILevel OnClick_RestartGame Reset _count "
    "_countGoalAI _countGoalMe _curveLevel _curveLevels _difficultyShootLevel _difficultyShootLevels maxTurn "
    "panelResult textCountGoalAI textCountGoalMe textCountTurn textLevelShootAI textResult",
    "SimpleSoundLogic: OnBallHitGK OnGoal OnShoot",
    "SkinSelection: Adds BuyYes Coins Coinstxt CurrentSkin Left LevelSceneName Loading LoadingSlider "
    "LoadingText Lock Money Ninja PreviewSkin RewardCoins Right SceneLoad ShowSkin SkinBuyButton SkinCost "
    "SkinLeftButton SkinRightButton Skintxt Use operation saveManager",
    "Skins: Name NinjaSkin NinjaSkins Skin SkinChange",
    "SlowMotion: _count _currentTimeScale _mode _slowMotion _slowMotionActive _slowMotionAfterCount "
    "_slowMotionRange _slowMotionTime _slowMotionTimeCount _slowMotionTimeScale eventShootStart "
    "onChanged_SlowMotion pause reset share unPause",
    "SmoothLookAt: damping smooth target",
    "SoundManager: EventRecheckAllSound IsBGMusicOn IsSFXOn _backUpStateBG _backUpStateSFX clearAll "
    "currentThemeSound getSound isBGMusicOn isSFXOn muteAllBGMusic muteAllSFXMusic onClick_Button "
    "playSoundBackGround playSoundSFX recheckAllSound recoverSoundState share soundBG soundSFX "
    "turnOffSoundTemporary unMuteAllCurrentBGMusic unMuteAllCurrentSFX",
    "Splash: loadingMain",
    "SwitchCamera: IsFront OnToggle_BeGoalKeeper _cameraBack _cameraFront _isFront _matGK1 _matGK2 _matGK3 "
    "_matNetGoal onValueChange_FrontCamera share",
    "TargetsAnimatorController: CloseTarget",
    "TargetsSpawner: SpawnTarget TargetPoints instance",
    "TimelineController: Cutscene OverideThisTimeline Play PlayThisTimeline SkipButton SkipCutscene "
    "cutscenePlayer",
    "TimelineEvents: OnTimelineEnd OnTimelineStart",
    "TimelineManager: AllCutscenesAssets CurrentCutscene Custscens CutsceneCamera CutscenesHideObjects "
    "CutscenesShowObject Fade Fades Init Instance PlayFromTimelines Player SetAllTimeLineAssets SkipButton "
    "SkipCutscene cutscenePlayer isTimeLine",
    "TouchSensitivity: setSensitivity sliderBar touch",
    "TriggerEvents: AddOnEnterConditionalEvent AddOnExitConditionalEvent CheckTags EnterEvents ExitEvents "
    "OnEnterConditionalEvents OnExitConditionalEvents RemoveOnEnterConditionalEvent "
    "RemoveOnExitConditionalEvent TriggerTags",
    "TutorialsTextAnimScript: ContinueBtn SetTutorialsText ShowNextTutorial ShowPreviousTutorial Skip "
    "SkipTutorials TutorialsImage buttonsCount maxCount next previous text tutorialsText",
    "Wall: IsWall OnToggle_Wall SetActiveWall _bodies _bodiesEditor _isWall _poleLeft _poleRight _renderers "
    "setWall setWallAlpha setWallUniform share",
    "cameraMove: currentview trasitionSpeed",
    "panelControls: stopControls stopTime",
};

// Takes one entry at a time. "SmoothLookAt: damping smooth target" gives the type SmoothLookAt and
// three lookups; if smooth were gone from the registry, the report would hold the line
// "SmoothLookAt.smooth" and the other two would still be checked. To cover a new member, add its
// name to the entry of its type; a new type needs an entry of its own. Spellings that look like
// slips, such as NexActivityUnlock or GetRefferences, are the registered names, and correcting
// them in the table alone makes this test fail.
TEST(RunnerReach, EveryNamedFieldAndOperationIsRegistered) {
    // Misses are collected instead of asserted on the spot, so one run shows the whole damage, for
    // instance when a type has lost several members at once. Each line is a string of its own,
    // because the variables it is built from are reused for the next name.
    std::vector<std::string> missing;
    // Counts member names, not types, and just those whose type was found, since the members of an
    // unknown type are skipped.
    int checked = 0;
    for (const char* entry : kReachable) {
        // Words are split at white space, and the compiler joins neighbouring string literals with
        // nothing between them. A piece that continues on the next line must therefore end in a
        // space: without it, "NextActivity " and "saveManager" would be read as the one name
        // NextActivitysaveManager. A comma forgotten between two entries does similar harm: after
        // LevelGK's last member the reader would see _moveSpeedLevelManager: and look that up,
        // with all that follows, as members of LevelGK.
        std::istringstream in(entry);
        std::string type;
        in >> type;
        // Catches an entry whose type lacks its colon, or has a space before it, before a wrong
        // name is looked up. This is an ASSERT, so a malformed entry ends the test at once and the
        // misses found up to then are not listed. An entry needs at least one word, because back()
        // may not be called on an empty string.
        ASSERT_EQ(type.back(), ':') << entry;
        // The colon belongs to the table's format, not to the name: "Wall:" is looked up as
        // "Wall".
        type.pop_back();
        // The registry is shared by the whole process and is only read here. The types have to be
        // registered by the time this test runs; it registers none itself, so a type whose
        // registration was not linked into this program shows up as missing.
        const TypeInfo* t = TypeRegistry::instance().find(type);
        // An unknown type gets a single line and its members are passed over. There is no TypeInfo
        // to ask, and a line for each of the many members of a type like Shoot would bury the real
        // cause.
        if (!t) {
            missing.push_back(type + " (no such type)");
            continue;
        }
        // Goes on in the same stream just after the type, and ends when no word is left. An entry
        // without members would still check that its type exists.
        for (std::string member; in >> member;) {
            // Counted before the lookup, so a missing member still counts as checked and a lost
            // name does not also lower the total tested below.
            ++checked;
            // A name passes if it is registered either as a field or as an operation. Shared
            // instances such as share and bus events such as eventShoot have no lookup of their
            // own here, so they too must be found in one of these two ways. It follows that a
            // member changing from a field to an operation under the same name goes unnoticed,
            // though data or scenarios that use it the old way may not work any more.
            if (!t->field(member) && !t->hasOp(member)) missing.push_back(type + "." + member);
        }
    }
    // Guards against passing without having tested much: with an emptied table, or one cut short,
    // nothing would be missing and the last check would succeed. The bound is a floor, not the
    // exact count, so adding names never breaks it; 800 itself is too few. Being an EXPECT, it
    // lets the test go on, so the list of misses is still printed when this fails, as it may when
    // many types are unknown.
    EXPECT_GT(checked, 800);
    std::string list;
    // Puts each miss on its own indented line, either "Type.member" or "Type (no such type)", in
    // the order of the table, so it can be searched for directly.
    for (const std::string& m : missing) list += "\n  " + m;
    // The number printed is that of the lines in the list. An unknown type counts as one there,
    // however many members its entry names, so the names out of reach can be more than the number
    // says.
    EXPECT_TRUE(missing.empty()) << missing.size() << " names the runner cannot reach:" << list;
}

}  // namespace
}  // namespace dd
