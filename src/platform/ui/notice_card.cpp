/*
 * Shows titled messages one at a time on a single card over a dimmed screen. The first show builds
 * the card in code and keeps it in g_card; each message joins the card's queue, whose front is the
 * one on display. The OK button calls Dismiss, which drops the front, and present then makes the
 * card match the queue, showing the next message or hiding the card.
 */
#include "platform/ui/notice_card.h"

#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/motion.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace dd {
namespace {

// The game's card look: the menus' cream card, navy ink, red ribbon for bad news.
const Color kDim{0.05f, 0.08f, 0.15f, 0.72f};
const Color kCard = *Color::fromHex("#fdf8ef");
const Color kInk = *Color::fromHex("#24324a");
const Color kRibbon = *Color::fromHex("#e0533d");
const Color kButton = *Color::fromHex("#26a69a");
// Above every screen's canvases and the loading bars.
constexpr int kNoticeOrder = 900;

Ref<NoticeCard> g_card;

GameObject& child(GameObject& parent, const std::string& name) {
    GameObject& go = GameObject::create(name);
    go.transform().setParent(&parent.transform(), false);
    return go;
}

RectTransform& place(GameObject& go, Vector2 anchor, Vector2 pos, Vector2 size) {
    RectTransform& r = ensureRectTransform(go);
    // With both anchors and the pivot at one point, size is the element's full size and pos is
    // measured from that point of the parent.
    r.anchorMin = r.anchorMax = r.pivot = anchor;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return r;
}

// On a portrait screen the element takes another rectangle (same anchor).
void portrait(GameObject& go, Vector2 anchor, Vector2 pos, Vector2 size, int fontSize = 0) {
    auto& o = go.addComponent<OrientationLayout>();
    o.rect = true;
    o.portraitAnchorMin = o.portraitAnchorMax = o.portraitPivot = anchor;
    o.portraitAnchoredPosition = pos;
    o.portraitSizeDelta = size;
    o.portraitFontSize = fontSize;
    o.refresh();  // it woke with the defaults when it was added
}

Text& label(GameObject& go, int size, Color color) {
    Text& t = go.addComponent<Text>();
    t.fontSize = size;
    t.color = color;
    t.alignment = TextAnchor::MiddleCenter;
    // The label does not catch the pointer, so a press on a button's text reaches the image behind
    // it.
    t.raycastTarget = false;
    return t;
}

NoticeCard& build() {
    GameObject& root = GameObject::create("[Notice]");
    dontDestroyOnLoad(root);
    auto& canvas = root.addComponent<Canvas>();
    canvas.sortingOrder = kNoticeOrder;
    auto& scaler = root.addComponent<CanvasScaler>();
    scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1280, 720};
    // Landscape scales by height and portrait by width, so 1920 by 1080 and 1080 by 1920 both give
    // 1.5 pixels per unit.
    scaler.matchWidthOrHeight = 1;
    auto& layout = root.addComponent<OrientationLayout>();
    layout.portraitReferenceResolution = {720, 1280};
    layout.portraitMatch = 0;
    layout.refresh();
    // The component sits on the root, which stays active; only the backdrop below it is switched
    // on and off.
    NoticeCard& card = root.addComponent<NoticeCard>();

    // The backdrop takes every touch: the screen underneath waits until the player has read it.
    GameObject& dim = child(root, "Dim");
    ensureRectTransform(dim).stretchToParent();
    dim.addComponent<Image>().color = kDim;

    GameObject& box = child(dim, "Card");
    place(box, {0.5f, 0.5f}, {0, 0}, {760, 400});
    portrait(box, {0.5f, 0.5f}, {0, 0}, {640, 560});
    Image& face = box.addComponent<Image>();
    face.color = kCard;
    face.cornerRadius = 30;
    face.shadowBlur = 34;
    face.shadowOffset = {0, -10};
    face.shadowColor = {0, 0, 0, 0.4f};

    GameObject& ribbon = child(box, "Header");
    RectTransform& rr = ensureRectTransform(ribbon);
    // Stretches along the card's top edge, 48 units narrower than the card: 712 wide in landscape
    // and 592 in portrait, without a layout of its own.
    rr.anchorMin = {0, 1};
    rr.anchorMax = {1, 1};
    rr.pivot = {0.5f, 1};
    rr.anchoredPosition = {0, -4};
    rr.sizeDelta = {-48, 72};
    Image& band = ribbon.addComponent<Image>();
    band.color = kRibbon;
    band.cornerRadius = 24;
    band.shade = 0.2f;
    band.raycastTarget = false;
    GameObject& title = child(ribbon, "Title");
    ensureRectTransform(title).stretchToParent();
    Text& titleText = label(title, 36, Color::white());
    titleText.shadowColor = {0, 0, 0, 0.25f};

    GameObject& body = child(box, "Body");
    // Fits between button and ribbon: measured from the card's centre it spans -85 to 105, with
    // the button's top at -88 and the ribbon's bottom at 124.
    place(body, {0.5f, 0.5f}, {0, 10}, {680, 190});
    portrait(body, {0.5f, 0.5f}, {0, 20}, {570, 330}, 30);
    label(body, 26, kInk).richText = false;  // paths and reasons are shown as they are

    // The name counts: UiNavigator lists it among both its main and its way-back buttons, so Enter
    // or Escape can press it.
    GameObject& ok = child(box, "OkButton");
    place(ok, {0.5f, 0}, {0, 32}, {240, 80});
    Image& okFace = ok.addComponent<Image>();
    okFace.color = kButton;
    okFace.cornerRadius = 26;
    okFace.shade = 0.22f;
    okFace.shadowBlur = 14;
    auto& button = ok.addComponent<Button>();
    button.pressScale = 0.94f;
    button.onClick.addListener([] {
        if (NoticeCard* c = NoticeCard::current()) c->Dismiss();
    });
    GameObject& okText = child(ok, "Text");
    ensureRectTransform(okText).stretchToParent();
    label(okText, 34, Color::white()).text = "OK";

    // Card holds the backdrop, not its child named "Card", so hiding it hides everything.
    card.Card = Ref<GameObject>(dim);
    card.Title = Ref<Text>(titleText);
    card.Body = Ref<Text>(*body.getComponent<Text>());
    dim.setActive(false);
    return card;
}

}  // namespace

NoticeCard* NoticeCard::current() { return g_card.get(); }

void NoticeCard::show(const std::string& title, const std::string& body) {
    if (!World::exists()) return;
    NoticeCard* card = g_card.get();
    if (!card) {
        card = &build();
        g_card = Ref<NoticeCard>(*card);
    }
    card->queue_.push_back({title, body});
    // The front stays queued while displayed, so a size of 1 means nothing was showing; later
    // messages wait for Dismiss.
    if (card->queue_.size() == 1) card->present();
}

void NoticeCard::present() {
    GameObject* c = Card.get();
    if (!c) return;
    if (queue_.empty()) {
        c->setActive(false);
        return;
    }
    if (Text* t = Title.get()) t->text = queue_.front().title;
    if (Text* b = Body.get()) b->text = queue_.front().body;
    c->setActive(true);
}

void NoticeCard::Dismiss() {
    // With A and B queued, the first call shows B and the second hides the card.
    if (!queue_.empty()) queue_.pop_front();
    present();
}

void NoticeCard::OnDestroy() {
    // Lets the next show build a new card; the check keeps another instance from clearing the
    // reference.
    if (g_card.get() == this) g_card = nullptr;
}

DD_REGISTER(NoticeCard) {
    t.field("Card", &NoticeCard::Card);
    t.field("Title", &NoticeCard::Title);
    t.field("Body", &NoticeCard::Body);
    t.op("Dismiss", &NoticeCard::Dismiss);
}

}  // namespace dd
