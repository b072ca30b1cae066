// SkinSelection: the open-world missions' skin screen. Pages through the skins of one
// preview model, sells them for coins (0, 100, 200, 300, 400), lets the player use an
// owned one, and its Play loads the current mission level with the percent display.
// Ninja is the preview model: the skin texture goes on its body material (a material is a
// library asset that scene data cannot name, so the scene names the model instead).
// Depends on core, ui, render, scene, store, the progress access classes.
#pragma once
#include <memory>
#include <string>

#include "flow/save_manager_new.h"
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"

namespace dd {

class SkinSelection : public Behaviour {
    DD_OBJECT(SkinSelection, Behaviour)
public:
    /// Skin texture resource names, in order.
    List<std::string> Skins;
    Ref<GameObject> Ninja;
    List<int> SkinCost;
    Ref<Text> Skintxt;
    Ref<Text> Coinstxt;
    Ref<Button> SkinLeftButton;
    Ref<Button> SkinRightButton;
    Ref<Button> SkinBuyButton;
    Ref<GameObject> Lock;
    List<std::string> LevelSceneName;
    Ref<Slider> LoadingSlider;
    Ref<Text> LoadingText;
    Ref<GameObject> Loading;
    std::shared_ptr<AsyncOperation> operation;
    Ref<SaveManagerNew> saveManager;
    int CurrentSkin = 0;
    int Money = 0;

    SkinSelection();
    void Start() override;
    void Right();
    void Left();
    void ShowSkin(int Skin);
    void PreviewSkin(int SkinPreview);
    void BuyYes();
    void Use();
    void Coins(int coins);
    void RewardCoins();
    /// Loads the current mission level (stored "Level").
    void SceneLoad();
    void SceneLoad(std::string scene);
    void Adds() {}

private:
    Co loadLevel(std::string scene);
    void onlyHandler(void (SkinSelection::*op)());
};

}  // namespace dd
