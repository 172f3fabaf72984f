/*
 * Checks that JSON templates and scenes become object trees with fields and references filled in
 * before Awake runs. Label and Panel are registered by field name, and their Awake and OnDestroy
 * write to the shared journal, so the tests can see both the order of callbacks and what was
 * already set. The fixtures build on each other: TemplateTest parses JSON and collects logged
 * errors, NestedTemplateTest points the asset roots at a fixture folder, and SceneTest feeds
 * scenes from memory. Both derived fixtures change global engine state and must put it back in
 * TearDown.
 */
#include "CoreTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "foundation/json/Json.h"

#include <filesystem>
#include <map>

using namespace engine;
using namespace coretest;
using VornPlugin::Data::Json::JObject;
using Lines = std::vector<std::string>;

namespace tpltest {

class Label : public Behaviour {
public:
    std::string text;
    Color color;
    // Logging the text proves that plain fields are filled in by the time Awake runs.
    void Awake() override { Journal().push_back(name() + ":Awake text=" + text); }
    void OnDestroy() override { Journal().push_back(name() + ":OnDestroy"); }
};

// Has one field for each kind of value a template can fill here: a component pointer, an object
// pointer, a Ref handle, a list of components and a plain vector.
class Panel : public Behaviour {
public:
    Label* title = nullptr;
    GameObject* closeButton = nullptr;
    Ref<Transform> content;
    std::vector<Label*> items;
    Vector3 offset;
    // What Awake could see: every reference is set by then.
    std::string seenInAwake;
    // Records title text, button name and item count joined by slashes, with "none" for a null
    // reference. The dialog below gives "Hello/Close/2".
    void Awake() override {
        seenInAwake = std::string(title ? title->text : "none") + "/" + (closeButton ? closeButton->name : "none") +
                      "/" + std::to_string(items.size());
        Journal().push_back(name() + ":Awake");
    }
    void OnDestroy() override { Journal().push_back(name() + ":OnDestroy"); }
};

} // namespace tpltest

using namespace tpltest;

// The strings are the keys that templates use under "fields". Templates name the type without its
// namespace, as in "type": "Label", so a renamed class or key breaks the JSON that uses it.
REGISTER_COMPONENT(tpltest::Label) {
    r.Field("text", &Label::text);
    r.Field("color", &Label::color);
}

REGISTER_COMPONENT(tpltest::Panel) {
    r.Field("title", &Panel::title);
    r.Field("closeButton", &Panel::closeButton);
    r.Field("content", &Panel::content);
    r.Field("items", &Panel::items);
    r.Field("offset", &Panel::offset);
}

namespace {

// Reference fields hold paths that start below the template's root, so "Body/A" is a grandchild of
// Dialog. Where the field wants a component, as title does, the path names the object that carries
// it. Body is inactive, which keeps the labels under it from waking.
const char* DIALOG = R"({
  "name": "Dialog", "position": [0, 100, 0],
  "components": [ { "type": "Panel", "fields": {
      "title": "Title", "closeButton": "Body/Close", "content": "Body",
      "items": ["Body/A", "Body/B"], "offset": {"x": 1, "y": 2} } } ],
  "children": [
    { "name": "Title", "components": [ { "type": "Label", "fields": { "text": "Hello", "color": "#FF000080" } } ] },
    { "name": "Body", "active": false, "children": [
        { "name": "Close" },
        { "name": "A", "components": [ { "type": "Label", "fields": { "text": "a" } } ] },
        { "name": "B", "components": [ { "type": "Label", "fields": { "text": "b" } } ] } ] } ]
})";

class TemplateTest : public CoreTest {
protected:
    static std::shared_ptr<JObject> Parse(const char* text) { return JObject::Parse(text); }
    // Collects error lines logged while `fn` runs.
    template <class Fn>
    static std::vector<std::string> Errors(Fn fn) {
        std::vector<std::string> lines;
        auto token = Log::AddListener([&](LogLevel level, const std::string& line) {
            // Lines below Error level are dropped, so warnings do not change the error counts that
            // tests expect.
            if (level >= LogLevel::Error) lines.push_back(line);
        });
        fn();
        // The listener writes into a local list by reference and must be gone before this function
        // returns.
        Log::RemoveListener(token);
        return lines;
    }
};

TEST_F(TemplateTest, ReferencesResolveBeforeAwakeInsideInstantiate) {
    auto json = Parse(DIALOG);
    GameObject* parent = GameObject::Create("Canvas");
    parent->transform()->SetLocalPosition({50, 0, 0});
    GameObject* dialog = nullptr;
    auto errors = Errors([&] { dialog = Template::Instantiate(*json, parent->transform()); });
    // The message is built only when the check fails, and then the list has a first element.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_NE(dialog, nullptr);
    auto* panel = dialog->GetComponent<Panel>();
    ASSERT_NE(panel, nullptr);
    // Close and both items sit under the inactive Body, so references into inactive parts are
    // resolved in time too.
    EXPECT_EQ(panel->seenInAwake, "Hello/Close/2");
    EXPECT_EQ(panel->title, dialog->transform()->Find("Title")->gameObject()->GetComponent<Label>());
    EXPECT_EQ(panel->content.Get(), dialog->transform()->Find("Body"));
    EXPECT_EQ(panel->items.at(1)->text, "b");
    // The JSON gives x and y only; z stays 0.
    EXPECT_EQ(panel->offset, (Vector3{1, 2, 0}));
    // The alpha byte comes last in the colour string: 80 in hex is 128.
    EXPECT_EQ(panel->title->color, Color::FromBytes(255, 0, 0, 128));
    // Awake in tree order; the inactive Body's labels wait for activation.
    EXPECT_EQ(Take(), (Lines{"Dialog:Awake", "Title:Awake text=Hello"}));
    EXPECT_EQ(dialog->transform()->localPosition(), (Vector3{0, 100, 0})) << "local placement kept under the parent";
    EXPECT_EQ(dialog->transform()->parent(), parent->transform());
    dialog->transform()->Find("Body")->gameObject()->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"A:Awake text=a", "B:Awake text=b"}));
}

TEST_F(TemplateTest, BadEntriesAreLoggedAndSkipped) {
    auto json = Parse(R"({ "name": "Root", "components": [
        { "type": "NoSuchType" },
        { "type": "Label", "fields": { "text": 5, "nope": 1, "color": [1, 0.5, 0] } },
        { "type": "Panel", "fields": { "title": "Missing/Path", "closeButton": null } },
        "not an object" ],
      "children": [ { "name": "Kid", "transform": "NoSuchKind" } ] })");
    GameObject* root = nullptr;
    auto errors = Errors([&] { root = Template::Instantiate(*json); });
    ASSERT_NE(root, nullptr);
    // One error each for the unknown type, the number given as text, the unknown field, the path
    // that leads nowhere, the entry that is not an object, and the unknown transform kind. A null
    // reference and a colour with three parts are accepted.
    EXPECT_EQ(errors.size(), 6u);
    auto* label = root->GetComponent<Label>();
    ASSERT_NE(label, nullptr);
    // The missing fourth part of the colour becomes an alpha of 1.
    EXPECT_EQ(label->color, (Color{1, 0.5f, 0, 1})) << "good fields still set";
    EXPECT_EQ(root->GetComponent<Panel>()->title, nullptr);
    EXPECT_NE(root->transform()->Find("Kid"), nullptr);
}

TEST_F(TemplateTest, CheckReportsProblemsWithoutWakingAnything) {
    auto bad = Parse(R"({ "name": "X", "components": [ { "type": "Label", "fields": { "nope": 1 } },
                                                      { "type": "Ghost" } ] })");
    // One problem is the unknown field, the other the unknown type, so checking goes on after the
    // first find.
    EXPECT_EQ(Template::Check(*bad).size(), 2u);
    EXPECT_TRUE(Template::Check(*Parse(DIALOG)).empty());
    EXPECT_TRUE(Take().empty()) << "no Awake, no OnDestroy";
    // Lets a frame end first, so that anything still waiting for destruction is gone before the
    // roots are counted.
    Frames(1);
    EXPECT_TRUE(GameObject::GetRootObjects().empty());
}

TEST_F(TemplateTest, MissingTemplateGivesNull) {
    GameObject* g = nullptr;
    auto errors = Errors([&] { g = Template::Instantiate("No/Such/Template"); });
    EXPECT_EQ(g, nullptr);
    EXPECT_FALSE(errors.empty());
}

TEST_F(TemplateTest, CloneCopiesFieldsAndPointsInnerReferencesAtTheCopy) {
    auto json = Parse(DIALOG);
    GameObject* original = Template::Instantiate(*json);
    GameObject* outside = GameObject::Create("Outside");
    // Replaces the inner reference with one to an object outside the tree, so a single clone shows
    // both cases: inner references move to the copy and outer ones do not.
    original->GetComponent<Panel>()->closeButton = outside;
    Take();
    GameObject* copy = Template::Clone(original);
    ASSERT_NE(copy, nullptr);
    auto* p = copy->GetComponent<Panel>();
    EXPECT_NE(p, original->GetComponent<Panel>());
    EXPECT_EQ(p->title, copy->transform()->Find("Title")->gameObject()->GetComponent<Label>());
    EXPECT_EQ(p->content.Get(), copy->transform()->Find("Body"));
    EXPECT_EQ(p->items.at(0)->gameObject(), copy->transform()->Find("Body/A")->gameObject());
    EXPECT_EQ(p->closeButton, outside) << "references out of the tree stay";
    EXPECT_EQ(p->title->text, "Hello");
    EXPECT_FALSE(copy->transform()->Find("Body")->gameObject()->activeSelf());
    // Body was copied as inactive, so the labels A and B do not wake in the copy either.
    EXPECT_EQ(Take(), (Lines{"Dialog:Awake", "Title:Awake text=Hello"}));
}

// Templates from the fixture folder next to this file.
class NestedTemplateTest : public TemplateTest {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        // Found from the path of this source file as the compiler saw it, so the source tree must
        // be present when the test runs.
        Paths::SetAssetRoots({std::filesystem::path(__FILE__).parent_path() / "fixtures"});
        // Drops resources cached under the previous roots. TearDown does the same after resetting
        // the roots, so no fixture template leaks into later tests.
        Resources::UnloadAll();
    }
    void TearDown() override {
        Paths::ResetAssetRoots();
        Resources::UnloadAll();
        TemplateTest::TearDown();
    }
};

TEST_F(NestedTemplateTest, NestedTemplatesKeepTheirOwnPathsAndTakeOverrides) {
    auto json = Parse(R"({ "name": "List",
        "components": [ { "type": "Panel", "fields": { "items": ["First/Label", "Second/Label"] } } ],
        "children": [ { "template": "UI/Item", "name": "First" },
                      { "template": "UI/Item", "name": "Second", "active": false, "position": [0, -50] } ] })");
    GameObject* list = Template::Instantiate(*json);
    ASSERT_NE(list, nullptr);
    auto* panel = list->GetComponent<Panel>();
    ASSERT_EQ(panel->items.size(), 2u);
    GameObject* first = list->transform()->Find("First")->gameObject();
    GameObject* second = list->transform()->Find("Second")->gameObject();
    // The outer list reaches into a nested template with a path that begins with the overridden
    // name: "Second/Label" is the Label inside the second item.
    EXPECT_EQ(panel->items[1]->gameObject()->transform()->parent()->gameObject(), second);
    EXPECT_EQ(first->GetComponent<Panel>()->title,
              first->transform()->Find("Label")->gameObject()->GetComponent<Label>())
        << "the nested template's own paths start at its root";
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(second->transform()->localPosition(), (Vector3{0, -50, 0}));
}

TEST_F(NestedTemplateTest, SelfNestingStopsWithAnError) {
    GameObject* g = nullptr;
    auto errors = Errors([&] { g = Template::Instantiate("UI/Loop"); });
    ASSERT_NE(g, nullptr);
    // A single error for the whole chain, and the outer object is still returned.
    EXPECT_EQ(errors.size(), 1u);
}

// Serves scenes from a map in memory, so loading them needs no files. Tests pick a scene by its
// key.
class SceneTest : public TemplateTest {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        // The button path "Board/Close" names another root object. Scene paths start with a root's
        // name, unlike template paths, which start below the root.
        scenes["One"] = R"({ "name": "One", "objects": [
            { "name": "Manager", "components": [ { "type": "Panel", "fields": { "closeButton": "Board/Close" } } ] },
            { "name": "Board", "children": [ { "name": "Close" } ] } ] })";
        scenes["Two"] =
            R"({ "name": "Two", "objects": [ { "name": "Other", "components": [ { "type": "Label" } ] } ] })";
        // An empty string tells the scene manager that there is no such scene. The function
        // captures the fixture, which is why TearDown has to take it out again.
        SceneManager::SetSceneSource([this](const std::string& name) {
            auto it = scenes.find(name);
            return it == scenes.end() ? std::string() : it->second;
        });
    }
    void TearDown() override {
        SceneManager::SetSceneSource(nullptr);
        TemplateTest::TearDown();
    }
    std::map<std::string, std::string> scenes;
};

TEST_F(SceneTest, LoadSceneReplacesRootsButKeepsSurvivors) {
    std::vector<std::string> loaded;
    auto token = SceneManager::AddSceneLoadedListener([&](const Scene& s) { loaded.push_back(s.name); });
    ASSERT_TRUE(SceneManager::LoadScene("One"));
    GameObject* manager = GameObject::FindRoot("Manager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetComponent<Panel>()->closeButton, GameObject::Find("Board/Close")) << "paths across roots";
    GameObject* kept = GameObject::Create("Kept");
    // Marks the object to outlive the load; Manager and Board are not marked and go.
    Object::DontDestroyOnLoad(kept);
    Ref<GameObject> managerRef(manager);
    Take();

    ASSERT_TRUE(SceneManager::LoadScene("Two"));
    EXPECT_FALSE(managerRef);
    EXPECT_NE(GameObject::FindRoot("Kept"), nullptr);
    EXPECT_NE(GameObject::FindRoot("Other"), nullptr);
    EXPECT_EQ(GameObject::FindRoot("Board"), nullptr);
    // Outside a frame the load is finished when LoadScene returns, and old objects get OnDestroy
    // before new ones wake. The label has no text in the JSON, hence the empty value.
    EXPECT_EQ(Take(), (Lines{"Manager:OnDestroy", "Other:Awake text="}));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Two");
    EXPECT_EQ(loaded, (Lines{"One", "Two"}));

    SceneManager::RemoveSceneLoadedListener(token);
    EXPECT_FALSE(SceneManager::LoadScene("Missing")) << "an unknown scene leaves the current one";
    EXPECT_NE(GameObject::FindRoot("Other"), nullptr);
    EXPECT_EQ(loaded.size(), 2u);
}

class Loader : public Behaviour {
public:
    void Update() override {
        // A true result means the load was accepted, not that it has happened. The flag keeps the
        // request from being made twice.
        if (!asked) asked = SceneManager::LoadScene("Two");
        Journal().push_back("Loader:Update");
    }
    void LateUpdate() override { Journal().push_back("Loader:LateUpdate"); }
    void OnDestroy() override { Journal().push_back("Loader:OnDestroy"); }
    bool asked = false;
};

TEST_F(SceneTest, LoadDuringAFrameWaitsForTheEndOfTheFrame) {
    GameObject::Create("L")->AddComponent<Loader>();
    Frames(1);
    // The LateUpdate line shows that the frame runs to its end before the old scene goes. The new
    // scene is in place before the same Frames call returns.
    EXPECT_EQ(Take(), (Lines{"Loader:Update", "Loader:LateUpdate", "Loader:OnDestroy", "Other:Awake text="}));
}

// Asks for another scene from inside the teardown that a running load causes.
class LoadsOnDestroy : public Behaviour {
public:
    void OnDestroy() override { SceneManager::LoadScene("Two"); }
};

TEST_F(SceneTest, LoadAskedWhileALoadRunsFollowsIt) {
    ASSERT_TRUE(SceneManager::LoadScene("One"));
    // Goes onto the first scene's Manager, which the second load of One destroys. The fresh
    // Manager lacks this component, so only one further load is asked for.
    GameObject::FindRoot("Manager")->AddComponent<LoadsOnDestroy>();
    std::vector<std::string> loaded;
    auto token = SceneManager::AddSceneLoadedListener([&](const Scene& s) { loaded.push_back(s.name); });
    ASSERT_TRUE(SceneManager::LoadScene("One"));
    SceneManager::RemoveSceneLoadedListener(token);
    // The running load is completed and announced before the queued one starts, and both are done
    // when LoadScene returns.
    EXPECT_EQ(loaded, (Lines{"One", "Two"}));
    EXPECT_EQ(GameObject::GetRootObjects().size(), 1u);
    EXPECT_NE(GameObject::FindRoot("Other"), nullptr);
}

TEST_F(SceneTest, StartSceneFileExists) {
    // Takes the map away, so Menu has to come from the scene manager's default source.
    SceneManager::SetSceneSource(nullptr);
    EXPECT_TRUE(SceneManager::LoadScene("Menu"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
}

} // namespace
