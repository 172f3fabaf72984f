// The template components: a text helper fills its node's text from its key; ShowByLang shows or
// hides by language when it is created.
#include "L10nTestSupport.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "foundation/localization/LocalizedDict.h"
#include "foundation/localization/ShowByLang.h"
#include "foundation/localization/TextHelper.h"

#include <gtest/gtest.h>

using namespace VornPlugin;
using engine::GameObject;

namespace {

// Builds small nodes the way a template does and checks what TextHelper and ShowByLang do to them.
// FakeText is both a component and an ITextTarget, so a helper on the same node can find it and
// write to it. The tests create a node inactive, add components, fill their fields and then
// activate it, because activation is the moment both components act. The fixture supplies a
// dictionary with two keys, and the last test repeats the same steps by name through TypeRegistry.
class FakeText : public engine::Behaviour, public ITextTarget {
public:
    std::string text;
    // Goes false in ClearTextAndFont and is not set again by SetText, so a test can tell a real
    // clean from an empty text.
    bool hasFont = true;
    std::string GetText() const override { return text; }
    void SetText(const std::string& value) override { text = value; }
    void ClearTextAndFont() override {
        text.clear();
        hasFont = false;
    }
};

class ComponentsTest : public ::testing::Test {
protected:
    // The guard is built before the body runs and empties the dictionary while doing so, which is
    // why the text is loaded here and not earlier.
    ComponentsTest() : guard_(l10ntest::FixtureAssets()) {
        engine::Application::Shutdown();
        LocalizedDict::Ins().LoadText(R"({"K_TITLE": "Shop", "K_TWO": "one$$$two"})", "test");
    }
    ~ComponentsTest() override {
        // An installed access may hold a reference to a local of the test body, which is gone by
        // now, so it is removed before the shutdown. The guard is a member and is destroyed after
        // this body.
        TextHelper::SetTextAccess({});
        engine::Application::Shutdown();
    }

    // A text node as a template builds it: components and fields first, life cycle after.
    static GameObject* TextNode(const std::string& key, const std::string& templateText, FakeText** text) {
        GameObject* g = GameObject::Create("Text");
        // The helper reads Key when the node becomes active. Started earlier, it would see an
        // empty Key and leave the template's text in place.
        g->SetActive(false);
        *text = g->AddComponent<FakeText>();
        (*text)->text = templateText;
        auto* helper = g->AddComponent<TextHelper>();
        helper->Key = key;
        // This is the text that Restore puts back after a Clean.
        helper->OriginStringValue = templateText;
        g->SetActive(true);
        return g;
    }

    l10ntest::LoaderGuard guard_;
};

} // namespace

TEST_F(ComponentsTest, TextHelperPutsTheTextOfItsKeyIntoTheNode) {
    // Each "$$$" in a dictionary text comes out as a line break, so "one$$$two" is expected as
    // "one\r\ntwo".
    const struct {
        const char* key;
        const char* expected;
    } cases[] = {
        {"K_TITLE", "Shop"},
        {"K_TWO", "one\r\ntwo"},
        {"K_NOWHERE", "K_NOWHERE"}, // a missing key shows itself, as every lookup does
        {"", "as in template"},     // no key: the template's text stays
    };
    for (const auto& c : cases) {
        FakeText* text = nullptr;
        TextNode(c.key, "as in template", &text);
        EXPECT_EQ(text->text, c.expected) << c.key;
    }
}

TEST_F(ComponentsTest, TextHelperFillsTheUisOwnText) {
    GameObject* g = GameObject::Create("Label");
    g->SetActive(false);
    // The engine's own text component does not need an installed access; the helper finds it by
    // itself.
    auto* text = g->AddComponent<engine::Text>();
    text->SetText("as in template");
    auto* helper = g->AddComponent<TextHelper>();
    helper->Key = "K_TWO";
    helper->OriginStringValue = "as in template";
    g->SetActive(true);
    EXPECT_EQ(text->text(), "one\r\ntwo");

    helper->Clean();
    EXPECT_EQ(text->text(), "");
    EXPECT_EQ(text->font(), nullptr);
    // Restore brings back OriginStringValue and not the text of the key, so the result differs
    // from the one after activation.
    helper->Restore();
    EXPECT_EQ(text->text(), "as in template");
}

TEST_F(ComponentsTest, TextHelperWithoutATextComponentDoesNothing) {
    GameObject* g = GameObject::Create("Bare");
    g->SetActive(false);
    g->AddComponent<TextHelper>()->Key = "K_TITLE";
    g->SetActive(true);
    // Activation has already run with nothing to write to, and it has to pass quietly.
    EXPECT_EQ(g->GetComponent<TextHelper>()->Target(), nullptr);
}

TEST_F(ComponentsTest, TextHelperReachesOtherTextsThroughTheInstalledAccess) {
    // This object sits on no node, so the helper can reach it only through the function installed
    // below.
    FakeText outside;
    // The function gets the helper's node and answers with a target, or with null when it has none
    // for that node.
    TextHelper::SetTextAccess(
        {[&outside](GameObject& object) -> ITextTarget* { return object.name == "Label" ? &outside : nullptr; }});
    GameObject* g = GameObject::Create("Label");
    g->SetActive(false);
    g->AddComponent<TextHelper>()->Key = "K_TITLE";
    g->SetActive(true);
    EXPECT_EQ(outside.text, "Shop");
}

TEST_F(ComponentsTest, RestoreRefillsOnlyAnEmptyTextAndCleanDropsTextAndFont) {
    FakeText* text = nullptr;
    GameObject* g = TextNode("K_TITLE", "Template", &text);
    auto* helper = g->GetComponent<TextHelper>();

    // The text is "Shop" at this point, so Restore must leave it alone although OriginStringValue
    // is "Template".
    helper->Restore();
    EXPECT_EQ(text->text, "Shop");
    helper->Clean();
    EXPECT_EQ(text->text, "");
    EXPECT_FALSE(text->hasFont);
    helper->Restore();
    EXPECT_EQ(text->text, "Template");
}

TEST_F(ComponentsTest, ShowByLangDecidesByTheLanguageWhenCreated) {
    // An object is shown when "the language is listed" equals the show flag. With {en} and show
    // false, en hides and zh shows. An empty list never matches, so show true hides and show false
    // shows.
    const struct {
        std::vector<LanguageEnum> langs;
        bool show;
        LanguageEnum current;
        bool shown;
    } cases[] = {
        {{LanguageEnum::en}, false, LanguageEnum::en, false},
        {{LanguageEnum::en}, false, LanguageEnum::zh, true},
        {{LanguageEnum::en}, false, LanguageEnum::zht, true},
        {{LanguageEnum::zh, LanguageEnum::zht}, true, LanguageEnum::zht, true},
        {{LanguageEnum::zh, LanguageEnum::zht}, true, LanguageEnum::en, false},
        {{}, true, LanguageEnum::unkonwn, false},
        {{}, false, LanguageEnum::unkonwn, true},
    };
    for (const auto& c : cases) {
        Localization::SetLanguage(c.current);
        // Each row runs twice: without targets the rule switches its own node, with targets it
        // switches those and leaves its own node on.
        for (bool withTargets : {false, true}) {
            GameObject* holder = GameObject::Create("Holder");
            GameObject* a = GameObject::Create("A");
            GameObject* b = GameObject::Create("B");
            holder->SetActive(false);
            auto* rule = holder->AddComponent<ShowByLang>();
            rule->langs = c.langs;
            rule->show = c.show;
            if (withTargets) rule->Targets = {a, b};
            // When the rule hides its own node, it turns it off again during this call, so
            // activeSelf can be false right after SetActive(true).
            holder->SetActive(true);
            const std::string label = LanguageName(c.current) + (withTargets ? " targets" : " self");
            if (withTargets) {
                EXPECT_TRUE(holder->activeSelf()) << label;
                EXPECT_EQ(a->activeSelf(), c.shown) << label;
                EXPECT_EQ(b->activeSelf(), c.shown) << label;
            } else {
                EXPECT_EQ(holder->activeSelf(), c.shown) << label;
            }
        }
    }
}

TEST_F(ComponentsTest, ShowByLangIgnoresDestroyedTargetsAndLaterLanguageChanges) {
    Localization::SetLanguage(LanguageEnum::en);
    GameObject* holder = GameObject::Create("Holder");
    GameObject* gone = GameObject::Create("Gone");
    GameObject* kept = GameObject::Create("Kept");
    holder->SetActive(false);
    auto* rule = holder->AddComponent<ShowByLang>();
    rule->langs = {LanguageEnum::en};
    rule->show = false;
    rule->Targets = {gone, kept};
    // Destroyed after it was listed and before the rule runs, so Targets still holds its pointer
    // at activation. The rule has to skip it and still reach the next entry.
    engine::Object::DestroyImmediate(gone);
    holder->SetActive(true);
    EXPECT_FALSE(kept->activeSelf());

    Localization::SetLanguage(LanguageEnum::zh);
    // For zh the rule would now show the object, since zh is not listed and show is false. It
    // stays hidden because the decision was made once, at activation.
    EXPECT_FALSE(kept->activeSelf());
}

namespace {

// Finds objects among the children of one root, as a template does while it is built.
class ChildContext : public engine::TemplateContext {
public:
    explicit ChildContext(GameObject* root) : root_(root) {}
    GameObject* FindObject(const std::string& path) override {
        if (path.empty() || path == ".") return root_;
        // Looks at direct children only and returns the first with that exact name; a path with
        // several parts is not split.
        for (int i = 0; i < root_->transform()->childCount(); ++i) {
            GameObject* child = root_->transform()->GetChild(i)->gameObject();
            if (child->name == path) return child;
        }
        return nullptr;
    }

private:
    GameObject* root_;
};

} // namespace

TEST_F(ComponentsTest, TemplatesCanAddAndFillBothComponentsByName) {
    Localization::SetLanguage(LanguageEnum::zht);
    GameObject* root = GameObject::Create("Root");
    root->SetActive(false);
    // Has to exist before the Targets field is set, because its name is resolved through ctx at
    // that moment.
    GameObject* flag = GameObject::Create("Flag", root->transform());
    ChildContext ctx(root);

    std::string error;
    engine::Component* rule = engine::TypeRegistry::AddComponent(root, "ShowByLang", &error);
    ASSERT_NE(rule, nullptr) << error;
    // A language may be given by name or by number in the same list; 1001 is zht.
    EXPECT_TRUE(
        engine::TypeRegistry::SetFieldJson(rule, "langs", *Data::Json::JToken::Parse(R"(["zh", 1001])"), ctx, &error))
        << error;
    // The single value is wrapped in an array for parsing and taken out again with Item(0).
    EXPECT_TRUE(
        engine::TypeRegistry::SetFieldJson(rule, "show", *Data::Json::JToken::Parse("[false]")->Item(0), ctx, &error))
        << error;
    EXPECT_TRUE(
        engine::TypeRegistry::SetFieldJson(rule, "Targets", *Data::Json::JToken::Parse(R"(["Flag"])"), ctx, &error))
        << error;

    // The label hangs under an inactive root, so its helper does not start before its Key is set,
    // although the label itself was never switched off.
    GameObject* label = GameObject::Create("Label", root->transform());
    auto* text = label->AddComponent<FakeText>();
    engine::Component* helper = engine::TypeRegistry::AddComponent(label, "TextHelper", &error);
    ASSERT_NE(helper, nullptr) << error;
    EXPECT_TRUE(engine::TypeRegistry::SetFieldJson(helper, "Key", *Data::Json::JToken::Parse(R"(["K_TITLE"])")->Item(0),
                                                   ctx, &error))
        << error;
    EXPECT_TRUE(engine::TypeRegistry::HasMethod(helper, "Restore"));

    // Activating the root starts the components on the root and on its children together.
    root->SetActive(true);
    EXPECT_FALSE(flag->activeSelf()); // zht is listed and show is false
    EXPECT_EQ(text->text, "Shop");
}
