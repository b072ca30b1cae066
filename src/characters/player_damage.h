// PlayerDamage: an older player-hit component kept for authored bindings. playerDie plays its
// hit sound and, when its sight ray meets the player, flashes the blood colour. No code of
// the game calls it. Depends on core, physics, audio, ui.
#pragma once
#include <string>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/ui/graphic.h"

namespace dd {

class PlayerDamage : public Behaviour {
    DD_OBJECT(PlayerDamage, Behaviour)
public:
    inline static Ref<PlayerDamage> instance;
    Ref<GameObject> player;
    List<Color> colors;
    Ref<AudioSource> hitSound;
    bool attack = true;
    Ref<Animator> anim;
    List<std::string> bloodImages;
    Ref<Image> bloodImage;
    float sightDistance = 10;
    float heightMultiplier = 1.5f;
    std::string decal1;
    std::string decak2;
    float DecalSize = 0.3f;

    void Start() override;
    void OnTriggerEnter(Collider& other) override {}
    void playerDie();

private:
    Co bulletHit();
};

}  // namespace dd
