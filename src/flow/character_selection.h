// CharacterSelection: the entertainment modes' character screen. A row of characters with
// a gliding camera; the first is free, the others are bought with cash and remembered per
// character ("car" + index). Play waits 4 s on a close-up and opens the football or archery
// level screen by the stored mode. Depends on core, ui, anim, scene, store, ads.
#pragma once
#include "flow/camera_move.h"
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace dd {

class CharacterSelection : public Behaviour {
    DD_OBJECT(CharacterSelection, Behaviour)
public:
    List<Ref<GameObject>> characters;
    List<int> prices;
    List<Ref<Transform>> Views;
    List<Ref<Transform>> SecondViews;
    Ref<cameraMove> cameraMove_;
    Ref<Text> Cash;
    Ref<Text> Price;
    Ref<Image> lockImg;
    Ref<Button> buyBtn;
    Ref<Button> PlayBtn;
    Ref<GameObject> back;
    Ref<GameObject> next;
    Ref<GameObject> PricePnl;
    Ref<GameObject> Controls;
    Ref<GameObject> MoreCahBtn;
    Ref<Transform> _currentView;
    int chIndex = 0;

    void Start() override;
    void Next();
    void Back();
    void Buy();
    /// 200 cash one frame later, then an interstitial request.
    void MoreCash();
    /// The close-up and, 4 s later, the level screen of the stored mode; an interstitial request.
    void Play();
    /// Loads "MainMenu" at once.
    void BackLevel();

private:
    void browse(bool forward);
    void showCash();
    Co payMoreCash();
    Co playSequence();
};

}  // namespace dd
