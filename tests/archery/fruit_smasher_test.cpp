// Fruit and their spawner: walking to the archer and stopping within a unit, an arrow's hit,
// reaching the archer, bursting at the level's end, the live count, the spawn rules and the
// reachable-point search.
#include "archery/fruit_figure.h"
#include "range_fixture.h"

namespace dd::test {

TEST_F(RangeTest, AFruitWalksStraightAtTheArcherAndStopsWithinOneUnit) {
    activity(1, 1);
    // Only the walk here: the archer's body stays out of the fruit's trigger volume.
    player().getComponent<CapsuleCollider>()->enabled = false;
    struct Case {
        float startDistance;
        bool walks;
    };
    const Case cases[] = {{1.0f, false}, {0.6f, false}, {1.05f, true}, {6.0f, true}};
    for (const Case& c : cases) {
        FruitSmasher& f = fruitAt({0, 0, c.startDistance}, 2);
        world.stepFrames(1);  // Start takes the archer
        const float before = f.transform().position().z;
        world.stepFrames(1);
        EXPECT_EQ(f.transform().position().z < before, c.walks) << c.startDistance;
        world.runFor(4);
        const float d = Vector3::distance(f.transform().position(), player().transform().position());
        if (c.walks) EXPECT_NEAR(d, 1.0f, 2 * 0.02f * 2) << c.startDistance;
        else EXPECT_FLOAT_EQ(d, c.startDistance);
        // It looks at the archer while it walks.
        if (c.walks) EXPECT_GT(Vector3::dot(f.transform().forward(), Vector3::back()), 0.99f);
        destroyImmediate(&f.gameObject());
    }
}

TEST_F(RangeTest, AnArrowSmashesAFruitCountsOneTargetAndIsRemoved) {
    ArcheryManager& m = activity(1, 1);  // 4 targets
    FruitSmasher& f = fruitAt({0, 0, 12}, 0);
    world.stepFrames(2);
    const int alive = spawner->AICount;
    GameObject& a = arrow({0, 0.8f, 8}, {0, 0, 40});
    Ref<GameObject> arrowRef(a);
    world.runFor(0.3f);
    EXPECT_EQ(m.CurrentTargets, 3);
    EXPECT_EQ(m.CurrentTargetText->text, "3");
    EXPECT_FALSE(arrowRef);
    EXPECT_EQ(spawner->AICount, alive - 1);
    EXPECT_FALSE(f.counted());
    EXPECT_FALSE(f.Fruit->activeSelf());
    EXPECT_TRUE(f.Squash->activeSelf());
    EXPECT_FLOAT_EQ(f.Speed, 0.0f);
    EXPECT_FALSE(f.getComponent<CapsuleCollider>()->enabled);
    EXPECT_TRUE(f.getComponent<Animator>()->getBool("Squash"));
    EXPECT_EQ(logs.count("FruitSmash"), 1);
    // The squashed model takes the fruit's place, turned to the gameplay camera.
    EXPECT_EQ(f.Squash->transform().position(), f.Fruit->transform().position());
    const Vector3 toCam = (m.PlayerCamera->transform().position() - f.Squash->transform().position()).normalized();
    EXPECT_GT(Vector3::dot(f.Squash->transform().forward(), toCam), 0.999f);
    // The burst's animation removes it without counting it twice.
    world.runFor(2.5f);
    EXPECT_EQ(spawner->AICount, alive - 1);
    EXPECT_EQ(liveObjectsNamed("Fruit(Clone)"), 0);
}

TEST_F(RangeTest, AFruitReachingTheArcherCostsHealthCountsNoTargetAndExplodes) {
    ArcheryManager& m = activity(1, 1);
    FruitSmasher& f = fruitAt({0, 0, 3}, 3, 30);
    world.runFor(1.5f);
    EXPECT_FLOAT_EQ(m.PlayerHealth, 70);
    EXPECT_FLOAT_EQ(m.HealthSlider->value, 70);
    EXPECT_EQ(m.CurrentTargets, 4);
    EXPECT_EQ(spawner->AICount, 1);  // still counted until its burst is removed
    EXPECT_FALSE(f.Fruit->activeSelf());
    EXPECT_FALSE(f.Squash->activeSelf());
    EXPECT_FALSE(f.getComponent<CapsuleCollider>()->enabled);
    EXPECT_EQ(logs.count("FruitSmash"), 1);
    EXPECT_TRUE(logs.contains("70"));
    // One explosion, a unit above where the fruit stood.
    int explosions = 0;
    for (auto& t : findObjectsOfType<Transform>())
        if (t->gameObject().name() == "Explosion(Clone)" || (t->gameObject().name() == "Explosion" && t->gameObject().activeSelf())) {
            ++explosions;
            EXPECT_NEAR(Vector3::distance(t->position(), f.transform().position() + Vector3{0, 1, 0}), 0, 1e-3f);
        }
    EXPECT_EQ(explosions, 1);
    world.runFor(2.5f);
    EXPECT_EQ(spawner->AICount, 0);  // its removal takes it out of the count
}

TEST_F(RangeTest, AtHealthZeroEveryFruitBurstsAndTheSpawnerSwitchesOff) {
    ArcheryManager& m = activity(1, 1);
    field();
    m.Continue();
    std::vector<FruitSmasher*> fruit;
    for (float x : {-4.0f, 0.0f, 4.0f}) fruit.push_back(&fruitAt({x, 0, 14}, 0));
    world.stepFrames(2);
    m.HealthDamage(60);
    m.HealthDamage(40);
    world.stepFrames(2);
    for (FruitSmasher* f : fruit) {
        EXPECT_TRUE(f->smashed);
        EXPECT_TRUE(f->Squash->activeSelf());
        EXPECT_FALSE(f->Fruit->activeSelf());
    }
    EXPECT_FALSE(m.AISpawner->activeSelf());
    EXPECT_EQ(m.CurrentTargets, 4);  // a burst at the end counts nothing
    // The spawner stays off: no fruit comes after the defeat.
    const int before = liveObjectsNamed("Fruit(Clone)");
    world.runFor(5);
    EXPECT_LE(liveObjectsNamed("Fruit(Clone)"), before);
}

TEST_F(RangeTest, TheLastTargetBurstsEveryFruitLeft) {
    ArcheryManager& m = activity(0, 0);  // 3 targets
    FruitSmasher& a = fruitAt({-3, 0, 14}, 1);
    FruitSmasher& b = fruitAt({3, 0, 14}, 1);
    world.stepFrames(2);
    for (int i = 0; i < 3; ++i) m.TargetCheck();
    world.stepFrames(1);
    EXPECT_TRUE(a.smashed);
    EXPECT_TRUE(b.smashed);
    EXPECT_FLOAT_EQ(a.Speed, 0);
    // A burst fruit hurts nobody, even if the archer walked into it.
    player().transform().setPosition({3, 0, 14});
    world.runFor(0.2f);
    EXPECT_FLOAT_EQ(m.PlayerHealth, 100);
}

TEST_F(RangeTest, TheSpawnerKeepsToTheLevelsCap) {
    ArcheryManager& m = activity(1, 1);
    field();
    spawner->LevelsAI = List<int>(20, 2);
    Ref<GameObject> t = fruitTemplate(0);
    spawner->AI = {t, t};
    m.Continue();
    world.runFor(0.9f);
    EXPECT_EQ(spawner->AICount, 0);  // the first attempt comes after 1 s
    world.runFor(0.2f);
    EXPECT_EQ(spawner->AICount, 1);
    world.runFor(2.0f);
    EXPECT_EQ(spawner->AICount, 2);
    world.runFor(4.0f);
    EXPECT_EQ(spawner->AICount, 2);  // at the cap
    EXPECT_EQ(liveObjectsNamed("Fruit(Clone)"), 2);
    // A fruit taken out of the count frees a place for the next attempt.
    for (auto& f : findObjectsOfType<FruitSmasher>())
        if (f->gameObject().activeInHierarchy()) {
            f->DestroyFruit();
            break;
        }
    EXPECT_EQ(spawner->AICount, 1);
    world.runFor(2.1f);
    EXPECT_EQ(spawner->AICount, 2);
    // Spawned fruit stand on the mesh, upright, facing the archer.
    for (auto& f : findObjectsOfType<FruitSmasher>()) {
        if (!f->gameObject().activeInHierarchy()) continue;
        const Vector3 p = f->transform().position();
        EXPECT_NEAR(p.y, 0, 0.2f);
        EXPECT_LE(Vector3::distance(p, {0, p.y, 15}), 10 + 1.0f);
        const Vector3 f2 = f->transform().forward(), to = -p;
        EXPECT_GT(Vector3::dot(Vector3{f2.x, 0, f2.z}.normalized(), Vector3{to.x, 0, to.z}.normalized()), 0.999f);
    }
}

TEST_F(RangeTest, AnOffSpawnerSpawnsNothingThoughItsRepeatingCallGoesOn) {
    ArcheryManager& m = activity(1, 1);
    field();
    Ref<GameObject> t = fruitTemplate(0);
    spawner->AI = {t, t};
    m.Continue();
    world.runFor(1.1f);
    EXPECT_EQ(spawner->AICount, 1);
    m.AISpawner->setActive(false);
    spawner->SpawnAI();
    world.runFor(4.2f);
    EXPECT_EQ(spawner->AICount, 1);
}

TEST_F(RangeTest, RandomPointFindsAReachablePointOrReportsNone) {
    activity(1, 1);
    Vector3 p{5, 5, 5};
    EXPECT_FALSE(spawner->RandomPoint({0, 0, 15}, 10, p));  // no mesh yet
    EXPECT_EQ(p, Vector3::zero());
    field();
    int found = 0;
    for (int i = 0; i < 200; ++i) {
        if (!spawner->RandomPoint({0, 0, 15}, 10, p)) continue;
        ++found;
        EXPECT_EQ(spawner->GrannyPosition, p);
        EXPECT_NEAR(p.y, 0, 0.2f);
        EXPECT_LE(Vector3::distance({p.x, 0, p.z}, {0, 0, 15}), 11.0f);
    }
    // Thirty tries of a point within a unit of a flat mesh through a 10-unit sphere find one
    // nearly every time.
    EXPECT_GT(found, 180);
    // Far from the mesh every try fails.
    EXPECT_FALSE(spawner->RandomPoint({0, 50, 15}, 10, p));
}

TEST_F(RangeTest, FruitFiguresBuildTheirPartsAndSquashedModel) {
    for (FruitKind k : {FruitKind::Apple, FruitKind::Orange, FruitKind::Watermelon, FruitKind::Strawberry}) {
        GameObject& f = GameObject::create("Fruit");
        GameObject& body = GameObject::create("Body");
        body.transform().setParent(&f.transform(), false);
        GameObject& sq = GameObject::create("Squash");
        sq.transform().setParent(&f.transform(), false);
        world.beginBatch();
        FruitFigure& fig = f.addComponent<FruitFigure>();
        fig.kind = k;
        fig.body = Ref<GameObject>(body);
        fig.squash = Ref<GameObject>(sq);
        world.endBatch();
        for (const char* point : {"Hips", "Hips/Spine", "Hips/Spine/LeftUpperArm/LeftLowerArm/LeftHand",
                                  "Hips/RightUpperLeg/RightLowerLeg/RightFoot", "Hips/Spine/BodyMesh"})
            EXPECT_NE(body.transform().find(point), nullptr) << point;
        EXPECT_NE(sq.transform().find("Splat/SplatMesh"), nullptr);
        // A clone keeps the parts it copied rather than building a second set.
        GameObject& copy = instantiate(f);
        int hips = 0;
        for (Transform* c : copy.transform().find("Body")->children()) hips += c->gameObject().name() == "Hips";
        EXPECT_EQ(hips, 1);
    }
}

}  // namespace dd::test
