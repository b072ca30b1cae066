// Menu presentation: how the level tiles show progress and how the colour screen shows the
// colour on the character. They only read the progress keys; the level screen and the colour
// screen keep their own rules. Depends on core, ui, render, the progress keys.
#pragma once
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/ui/rect_transform.h"

namespace dd {

/// A level tile's progress look: `doneLook` (its stars) on levels already beaten, below the
/// mode's unlocked counter; `currentLook` on the level to play next.
class LevelTileLook : public Behaviour {
    DD_OBJECT(LevelTileLook, Behaviour)
public:
    /// The tile's level index, counted from 0.
    int level = 0;
    Ref<GameObject> doneLook;
    Ref<GameObject> currentLook;

    void Start() override;
    /// The unlocked counter of the stored mode, or -1 for an unknown mode.
    static int unlockedForMode();
};

/// The colour screen's preview: the stored colour is shown on the character and its swatch is
/// ringed; pressing a swatch shows its colour at once (the swatch's own click then stores it).
class ColourPreview : public Behaviour {
    DD_OBJECT(ColourPreview, Behaviour)
public:
    /// The model whose clothes take the colour.
    Ref<GameObject> model;
    List<Ref<GameObject>> swatches;
    List<Color> colours;
    /// The selection ring, moved onto the chosen swatch.
    Ref<RectTransform> ring;
    int selected = 0;

    void Start() override;
    void Update() override;
    void Preview(int index);
};

/// Hints and overlays that follow what is on screen: while any of `watch` is active in the
/// hierarchy, `showWhile` objects show and `showUnless` ones do not (and the other way round
/// when none is); `hideWhile` objects are switched off while the condition holds and left to
/// their owners otherwise. Checked after every frame's updates, so it sees what they did.
class ShowWhileActive : public Behaviour {
    DD_OBJECT(ShowWhileActive, Behaviour)
public:
    List<Ref<GameObject>> watch;
    List<Ref<GameObject>> showWhile;
    List<Ref<GameObject>> showUnless;
    List<Ref<GameObject>> hideWhile;

    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }
    /// True while any watched object is active in the hierarchy.
    bool Holds() const;
    void Apply();
};

}  // namespace dd
