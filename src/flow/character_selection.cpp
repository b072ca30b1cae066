/*
 * Runs a character screen where browsing, buying and playing share chIndex, the position in
 * characters, prices, Views and SecondViews, so those lists must line up. Next and Back both go
 * through browse, which retargets the camera and sets the panels from the stored ownership flag
 * and the balance. The chosen character is stored only when it is free, owned or just bought, so
 * looking at a locked one keeps the earlier choice.
 */
#include "flow/character_selection.h"

#include "ads/ads_manager.h"
#include "flow/flow_util.h"
#include "flow/prefs_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/type_builder.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/prefs.h"

namespace dd {

namespace {
std::string carKey(int i) { return std::string(keys::Car) + std::to_string(i); }
}  // namespace

void CharacterSelection::showCash() { Cash->text = balanceLabel(PrefsManager::CashPref()); }

void CharacterSelection::Start() {
    chIndex = 0;
    characters[0]->setActive(true);
    back->setActive(false);
    PricePnl->setActive(false);
    setShown(lockImg, false);
    showCash();
    setShown(buyBtn, false);
    PrefsManager::setCharacterPref(0);
}

// Steps one place without a range check: hiding next on the last character and back on the first
// keeps chIndex inside the lists. With three characters, forward from 1 gives 2, which equals
// count - 1, so next goes away.
void CharacterSelection::browse(bool forward) {
    chIndex += forward ? 1 : -1;
    setShown(lockImg, true);
    cameraMove_->currentview = Views[chIndex];
    const int price = prices[chIndex];
    // A first answer from the balance alone; the owned branch below hides the button again.
    setShown(buyBtn, PrefsManager::CashPref() >= price);
    Price->text = std::to_string(price);
    if (Prefs::getInt(carKey(chIndex), 0) == 1) {
        PricePnl->setActive(false);
        setShown(buyBtn, false);
        setShown(PlayBtn, true);
        setShown(lockImg, false);
        PrefsManager::setCharacterPref(chIndex);
    } else {
        setShown(PlayBtn, false);
        PricePnl->setActive(true);
    }
    // Both arrows come back on before the end checks, so leaving an end restores the arrow hidden
    // there.
    next->setActive(true);
    back->setActive(true);
    if (forward && chIndex == characters.count() - 1) next->setActive(false);
    // Character 0 is free whatever its stored flag says, so this undoes the locked look set above.
    if (!forward && chIndex == 0) {
        PricePnl->setActive(false);
        setShown(lockImg, false);
        back->setActive(false);
        setShown(buyBtn, false);
        setShown(PlayBtn, true);
        PrefsManager::setCharacterPref(0);
    }
}

void CharacterSelection::Next() { browse(true); }
void CharacterSelection::Back() { browse(false); }

// The balance check comes earlier: browse and payMoreCash show buyBtn only when the cash covers
// the price.
void CharacterSelection::Buy() {
    setShown(PlayBtn, true);
    PricePnl->setActive(false);
    setShown(buyBtn, false);
    setShown(lockImg, false);
    Prefs::addInt(keys::Cash, -prices[chIndex]);
    showCash();
    PrefsManager::setCharacterPref(chIndex);
    Prefs::setInt(carKey(chIndex), 1);
}

// With 400 stored and a locked character priced at 500 on screen, the credit makes 600 and buyBtn
// appears.
Co CharacterSelection::payMoreCash() {
    co_await NextFrame{};
    Prefs::addInt(keys::Cash, 200);
    showCash();
    // A locked character on screen that the new balance covers offers Buy at once, rather
    // than only after browsing away and back.
    if (PricePnl->activeSelf() && Prefs::getInt(carKey(chIndex), 0) != 1)
        setShown(buyBtn, PrefsManager::CashPref() >= prices[chIndex]);
}

void CharacterSelection::MoreCash() {
    StartCoroutine(payMoreCash());
    AdsManager::requestInterstitial();
}

Co CharacterSelection::playSequence() {
    Controls->setActive(false);
    characters[chIndex]->getComponent<Animator>()->setBool("Selected", true);
    cameraMove_->trasitionSpeed = 1;
    cameraMove_->currentview = SecondViews[chIndex];
    co_await Seconds{4};
    // Read after the wait, so the mode stored at that moment picks the scene.
    const std::string mode = PrefsManager::ModePref();
    if (mode == "FootBall") SceneManager::loadScene("FootBallLevelSelection");
    else if (mode == "Archery") SceneManager::loadScene("ArcheryLevelSelection");
}

void CharacterSelection::Play() {
    StartCoroutine(playSequence());
    AdsManager::requestInterstitial();
}

void CharacterSelection::BackLevel() { SceneManager::loadScene("MainMenu"); }

DD_REGISTER(CharacterSelection) {
    t.field("characters", &CharacterSelection::characters);
    t.field("prices", &CharacterSelection::prices);
    t.field("Views", &CharacterSelection::Views);
    t.field("SecondViews", &CharacterSelection::SecondViews);
    t.field("cameraMove", &CharacterSelection::cameraMove_);
    t.field("Cash", &CharacterSelection::Cash);
    t.field("Price", &CharacterSelection::Price);
    t.field("lockImg", &CharacterSelection::lockImg);
    t.field("buyBtn", &CharacterSelection::buyBtn);
    t.field("PlayBtn", &CharacterSelection::PlayBtn);
    t.field("back", &CharacterSelection::back);
    t.field("next", &CharacterSelection::next);
    t.field("PricePnl", &CharacterSelection::PricePnl);
    t.field("Controls", &CharacterSelection::Controls);
    t.field("MoreCahBtn", &CharacterSelection::MoreCahBtn);
    t.field("_currentView", &CharacterSelection::_currentView);
    t.field("chIndex", &CharacterSelection::chIndex);
    t.op("Next", &CharacterSelection::Next);
    t.op("Back", &CharacterSelection::Back);
    t.op("Buy", &CharacterSelection::Buy);
    t.op("MoreCash", &CharacterSelection::MoreCash);
    t.op("Play", &CharacterSelection::Play);
    t.op("BackLevel", &CharacterSelection::BackLevel);
}

}  // namespace dd
