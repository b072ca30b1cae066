/*
 * Runs a skin shop whose state lives in Prefs: an unlock flag per skin, the skin in use and the
 * coin balance. Paging, buying and using each end in ShowSkin, which reads the stored values back
 * to set the arrows, price, lock, buy button and preview, so handlers write the store first and
 * redraw after. Start has to run before coins change, because it fetches saveManager. Loading a
 * level goes through a coroutine that first shows the stored skin again.
 */
#include "flow/skin_selection.h"

#include "flow/flow_util.h"
#include "flow/loading_sequence.h"
#include "flow/prefs_manager.h"
#include "flow/primitive_figure.h"
#include "platform/core/type_builder.h"
#include "platform/store/prefs.h"

namespace dd {

namespace {
// One flag per skin, the index appended to the shared prefix, so reordering Skins would move
// purchases to other skins.
std::string unlockKey(int i) { return std::string(keys::UnlockSkin) + std::to_string(i); }
const Color kGreen{0.3f, 0.8f, 0.35f, 1};
const Color kRed{0.9f, 0.25f, 0.2f, 1};
}  // namespace

// Prices run parallel to Skins by index; callers that check an index take the shorter of the two
// lists.
SkinSelection::SkinSelection() : SkinCost{0, 100, 200, 300, 400} {}

void SkinSelection::Start() {
    saveManager = getComponent<SaveManagerNew>();
    // The stored skin comes from the device; one outside the list falls back to skin 0.
    CurrentSkin = storedIndex(keys::Skin, std::min(Skins.count(), SkinCost.count()));
    ShowSkin(CurrentSkin);
    // A change of zero leaves the amount alone and just fills the balance label.
    Coins(0);
    googleAnalytic("Character Selection");
}

// Relies on ShowSkin to hide the right arrow at the last skin, index 4 of five, as no bound is
// tested here.
void SkinSelection::Right() {
    CurrentSkin += 1;
    ShowSkin(CurrentSkin);
}

void SkinSelection::Left() {
    CurrentSkin -= 1;
    ShowSkin(CurrentSkin);
}

// Leaves op as the button's sole action. Without the removal, handlers would pile up while paging:
// after two affordable locked skins, one click would run BuyYes twice and charge twice.
void SkinSelection::onlyHandler(void (SkinSelection::*op)()) {
    Ref<SkinSelection> self(this);
    SkinBuyButton->onClick.removeAllListeners();
    SkinBuyButton->onClick.addListener([self, op] { (self.operator->()->*op)(); });
}

void SkinSelection::ShowSkin(int Skin) {
    if (Skin == 0) {
        setShown(SkinLeftButton, false);
        setShown(SkinRightButton, true);
        Lock->setActive(false);
        // Skin 0 is marked owned before the flag is read below, so it takes the owned branch
        // without a purchase.
        Prefs::setInt(unlockKey(0), 1);
    } else if (CurrentSkin == Skins.count() - 1) {
        setShown(SkinRightButton, false);
        setShown(SkinLeftButton, true);
    } else {
        setShown(SkinLeftButton, true);
        setShown(SkinRightButton, true);
        Lock->setActive(true);
    }
    Ref<Text> label = SkinBuyButton->getComponentInChildren<Text>(true);
    Ref<Image> image = SkinBuyButton->getComponentInChildren<Image>(true);
    if (Prefs::getInt(unlockKey(Skin), 0) == 1) {
        if (Prefs::getInt(keys::Skin, 0) == CurrentSkin) {
            SkinBuyButton->interactable = false;
            label->text = "Current";
        } else {
            label->text = "Use";
            onlyHandler(&SkinSelection::Use);
            SkinBuyButton->interactable = true;
        }
        image->color = kGreen;
        Skintxt->text = "Owned";
        Lock->setActive(false);
        PreviewSkin(Skin);
    } else {
        Money = SkinCost[Skin];
        Skintxt->text = std::to_string(Money);
        // A balance equal to the price is enough: 200 coins buy the skin costing 200, 199 show
        // "Can't Buy".
        if (Prefs::getInt(keys::Coins, 0) < Money) {
            SkinBuyButton->interactable = false;
            image->color = kRed;
            label->text = "Can't Buy";
        } else {
            SkinBuyButton->interactable = true;
            label->text = "Buy";
            onlyHandler(&SkinSelection::BuyYes);
            image->color = Color::white();
        }
        Lock->setActive(true);
        PreviewSkin(Skin);
    }
}

void SkinSelection::PreviewSkin(int SkinPreview) {
    const std::string& texture = Skins[SkinPreview];
    Ref<Material> m = modelMaterial(*Ninja);
    m->setMainTexture(texture);
}

// Buying does not put the skin on. For skin 2 the flag is set, 200 coins go, and the redraw finds
// the flag and offers "Use".
void SkinSelection::BuyYes() {
    Prefs::setInt(unlockKey(CurrentSkin), 1);
    Coins(-SkinCost[CurrentSkin]);
    ShowSkin(CurrentSkin);
}

// The store is written before the redraw, which compares it with CurrentSkin and so turns the
// button to a disabled "Current".
void SkinSelection::Use() {
    Prefs::setInt(keys::Skin, CurrentSkin);
    ShowSkin(CurrentSkin);
}

// Takes a change, not a new balance: callers pass 0, 50 or a negative price. The label is then
// read back from saveManager.
void SkinSelection::Coins(int coins) {
    saveManager->setCoins(coins);
    Coinstxt->text = balanceLabel(saveManager->Coins());
}

void SkinSelection::RewardCoins() {
    Coins(50);
    // A locked skin on screen that the new balance covers offers Buy at once, rather than
    // still reading "Can't Buy" until the player browses away and back.
    if (CurrentSkin >= 0 && CurrentSkin < std::min(Skins.count(), SkinCost.count()) &&
        Prefs::getInt(unlockKey(CurrentSkin), 0) != 1)
        ShowSkin(CurrentSkin);
}

// A skin that was only being previewed gives way to the stored one before loading starts. The
// scene name is taken by value so that it outlives the caller while the coroutine is suspended.
Co SkinSelection::loadLevel(std::string scene) {
    const int skin = storedIndex(keys::Skin, std::min(Skins.count(), SkinCost.count()));
    ShowSkin(skin);
    co_await loadWithPercent(scene, Loading, LoadingSlider, LoadingText, &operation);
}

void SkinSelection::SceneLoad() {
    // "Level" comes from the device; one outside the list starts the first mission level.
    const int level = storedIndex(keys::Level, LevelSceneName.count());
    StartCoroutine(loadLevel(LevelSceneName[level]));
}

void SkinSelection::SceneLoad(std::string scene) { StartCoroutine(loadLevel(scene)); }

DD_REGISTER(SkinSelection) {
    // The running scene load, as its progress (0 to 1); -1 while none runs.
    t.property("operation", [](SkinSelection& m) { return m.operation ? m.operation->progress() : -1.0f; }, nullptr);
    t.field("Skins", &SkinSelection::Skins);
    t.field("Ninja", &SkinSelection::Ninja);
    t.field("SkinCost", &SkinSelection::SkinCost);
    t.field("Skintxt", &SkinSelection::Skintxt);
    t.field("Coinstxt", &SkinSelection::Coinstxt);
    t.field("SkinLeftButton", &SkinSelection::SkinLeftButton);
    t.field("SkinRightButton", &SkinSelection::SkinRightButton);
    t.field("SkinBuyButton", &SkinSelection::SkinBuyButton);
    t.field("Lock", &SkinSelection::Lock);
    t.field("LevelSceneName", &SkinSelection::LevelSceneName);
    t.field("LoadingSlider", &SkinSelection::LoadingSlider);
    t.field("LoadingText", &SkinSelection::LoadingText);
    t.field("Loading", &SkinSelection::Loading);
    t.field("saveManager", &SkinSelection::saveManager, false);
    t.field("CurrentSkin", &SkinSelection::CurrentSkin);
    t.field("Money", &SkinSelection::Money);
    t.op("Right", &SkinSelection::Right);
    t.op("Left", &SkinSelection::Left);
    t.op("ShowSkin", &SkinSelection::ShowSkin);
    t.op("PreviewSkin", &SkinSelection::PreviewSkin);
    t.op("BuyYes", &SkinSelection::BuyYes);
    t.op("Use", &SkinSelection::Use);
    t.op("Coins", &SkinSelection::Coins);
    t.op("RewardCoins", &SkinSelection::RewardCoins);
    // The casts pick one overload each; the bare name would be ambiguous.
    t.op("SceneLoad", static_cast<void (SkinSelection::*)()>(&SkinSelection::SceneLoad));
    t.op("SceneLoad", static_cast<void (SkinSelection::*)(std::string)>(&SkinSelection::SceneLoad));
    t.op("Adds", &SkinSelection::Adds);
}

}  // namespace dd
