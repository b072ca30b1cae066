// Content error lines: the scene file, the object's path and the key, once per component and key.
#include <gtest/gtest.h>

#include "platform/core/content_error.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace dd {

// Checks how content errors are worded and when they are dropped. A plain behaviour on a parented
// object stands in for a script with missing references, and a log capture gathers what
// contentError writes. The last part asks sceneFileOf directly about objects that no scene file
// describes.
struct ContentUser : Behaviour {
    DD_OBJECT(ContentUser, Behaviour)
};
DD_REGISTER(ContentUser) {}

TEST(ContentError, NamesTheFileTheObjectAndTheKeyOncePerComponentAndKey) {
    log::setEcho(false);
    World world;
    log::Capture logs;
    // Made with index 9, this scene is named by its json path in the lines below; the one made
    // with -1 is named only by its quoted name.
    world.setActiveScene(world.createScene("ArcheryGamePlay", 9));
    GameObject& root = GameObject::create("PlayerSpot");
    GameObject& dad = GameObject::create("Dad");
    dad.transform().setParent(&root.transform(), false);
    ContentUser& c = dad.addComponent<ContentUser>();

    EXPECT_FALSE(contentError(c, "ArrowPrefab", "no arrow template"));
    contentError(c, "ArrowPrefab", "no arrow template");
    contentError(c, "aimCamera", "no aiming camera");
    ContentUser& other = GameObject::create("Other").addComponent<ContentUser>();
    // Same key and text as the first report but from another component, so it gets its own line:
    // four reports, three lines.
    contentError(other, "ArrowPrefab", "no arrow template");

    ASSERT_EQ(logs.countLevel(LogLevel::Error), 3) << "the second report of the same gap is not written";
    EXPECT_EQ(logs.lines()[0].text, "scenes/ArcheryGamePlay.json: /PlayerSpot/Dad: ContentUser.ArrowPrefab: no arrow template");
    EXPECT_EQ(logs.lines()[1].text, "scenes/ArcheryGamePlay.json: /PlayerSpot/Dad: ContentUser.aimCamera: no aiming camera");
    EXPECT_EQ(logs.lines()[2].text, "scenes/ArcheryGamePlay.json: /Other: ContentUser.ArrowPrefab: no arrow template");

    // An object made by code in a scene of no file, and one kept across scenes.
    world.setActiveScene(world.createScene("Scratch", -1));
    EXPECT_EQ(sceneFileOf(GameObject::create("Made")), "scene 'Scratch'");
    // Scratch is still the active scene here, so the different answer comes from dontDestroyOnLoad
    // alone.
    GameObject& kept = GameObject::create("Kept");
    dontDestroyOnLoad(kept);
    EXPECT_EQ(sceneFileOf(kept), "(kept across scenes)");
}

}  // namespace dd
