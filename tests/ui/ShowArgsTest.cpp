/*
 * Shows screens on a stack with mixed arguments and checks which handler calls come out. The
 * screens write their callbacks to the shared Calls() list, and Take() reads and empties it, so a
 * check sees what happened since the last Take. Handlers become known in two ways: through
 * UIShowArgs::Register during static initialisation, or as a method in the type registry.
 * Arguments that don't fit leave one error line, gathered by ErrorLog, and the handler is not
 * called.
 */
#include "StackTestSupport.h"

#include "engine/core/TypeRegistry.h"

#include <functional>

using namespace stacktest;
using namespace VornUI;
using engine::GameObject;
using Strings = std::vector<std::string>;

namespace {

enum class Kind { Manual = 0, Auto = 1 };

// A screen whose handler takes a number, a text, an enum and a callback.
class ArgsScreen : public SingleUiBehaviour<ArgsScreen> {
public:
    // Records first, then passes the arguments on, since an override that stopped here would cut
    // off what SingleUiBehaviour does on show.
    void OnUIShow(const UIArgs& args) override {
        Calls().push_back("Show");
        SingleUiBehaviour<ArgsScreen>::OnUIShow(args);
    }
    void OnUIShowArgs(int type, const std::string& url, Kind kind, std::function<void(bool)> reward) {
        Calls().push_back("Args(" + std::to_string(type) + "," + url + "," + std::to_string(static_cast<int>(kind)) +
                          ")");
        // An empty std::function throws when called, and the callback may be left out, so it is
        // tested first.
        if (reward) reward(true);
    }
};

// A screen whose handler takes nothing.
class PlainScreen : public UIBehaviour {
public:
    void OnUIShowArgs() { Calls().push_back("Plain"); }
};

class DerivedPlain : public PlainScreen {};

// A screen whose handler is a registered method of the type registry.
class RegistryScreen : public UIBehaviour {
public:
    void OnUIShowArgs(int level, const std::string& name, std::function<void(bool)> done) {
        Calls().push_back("Registry(" + std::to_string(level) + "," + name + ")");
        if (done) done(true);
    }
};

// The initialiser does the work here: it registers two handlers. RegistryScreen is absent because
// its handler is registered by name further down, and DerivedPlain because it inherits one.
const bool registered = [] {
    UIShowArgs::Register<ArgsScreen>(&ArgsScreen::OnUIShowArgs);
    UIShowArgs::Register<PlainScreen>(&PlainScreen::OnUIShowArgs);
    return true;
}();

} // namespace

REGISTER_COMPONENT(ArgsScreen) { r.Base<VornUI::UIBehaviour>(); }
REGISTER_COMPONENT(PlainScreen) { r.Base<VornUI::UIBehaviour>(); }
REGISTER_COMPONENT(DerivedPlain) { r.Base<PlainScreen>(); }
REGISTER_COMPONENT(RegistryScreen) {
    r.Base<VornUI::UIBehaviour>();
    r.Method("OnUIShowArgs", &RegistryScreen::OnUIShowArgs);
}

namespace {

// Pastes type unescaped into the JSON as object name and component type, so it must be a plain
// registered name.
std::shared_ptr<engine::Template> Of(const std::string& type) {
    return std::make_shared<engine::Template>(VornPlugin::Data::Json::JObject::Parse(R"({"name": ")" + type +
                                                                                     R"(", "components": [{"type": ")" +
                                                                                     type + R"("}]})"),
                                              "Test/" + type);
}

} // namespace

using ShowArgsTest = StackTest;

TEST_F(ShowArgsTest, ArgumentsAreSpreadIntoTheHandlerRightAfterOnUIShow) {
    ASSERT_TRUE(registered);
    bool rewarded = false;
    // Declared as std::function because std::any keeps the exact type it is given; a bare lambda
    // is refused, as the mismatch cases show.
    std::function<void(bool)> reward = [&](bool ok) { rewarded = ok; };
    stack->Overlay({Of("ArgsScreen")}, {3, "http://x", Kind::Auto, reward});
    EXPECT_EQ(Take(), (Strings{"Show", "Args(3,http://x,1)"}));
    EXPECT_TRUE(rewarded);
}

TEST_F(ShowArgsTest, PlainConversionsAreAccepted) {
    // An int for the enum, a std::string for the text, nothing for the callback.
    stack->Overlay({Of("ArgsScreen")}, {7, std::string("u"), 0, std::any()});
    EXPECT_EQ(Take(), (Strings{"Show", "Args(7,u,0)"}));
}

TEST_F(ShowArgsTest, MismatchedArgumentsAreLoggedAndTheHandlerSkipped) {
    struct Case {
        const char* name;
        UIArgs args;
    };
    const Case cases[] = {
        {"too few", {3}},
        {"too many", {3, "u", Kind::Auto, std::any(), 5}},
        {"wrong type", {"three", "u", Kind::Auto, std::any()}},
        {"lambda instead of std::function", {3, "u", Kind::Auto, [](bool) {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh log for each case, so the count of one line below belongs to this case alone.
        ErrorLog log;
        stack->Overlay({Of("ArgsScreen")}, c.args);
        EXPECT_EQ(Take(), (Strings{"Show"}));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("OnUIShowArgs of ArgsScreen"), std::string::npos) << log.lines[0];
        stack->Back(true);
    }
}

// An empty argument list fits a handler without parameters. DerivedPlain registers none of its own
// and is served by PlainScreen's.
TEST_F(ShowArgsTest, HandlersWithoutParametersAndInheritedOnesAreCalled) {
    stack->Overlay({Of("PlainScreen"), Of("DerivedPlain")});
    EXPECT_EQ(Take(), (Strings{"Plain", "Plain"}));
}

// Having no handler is not a mismatch, so no error is logged.
TEST_F(ShowArgsTest, AScreenWithoutAHandlerGetsOnUIShowAlone) {
    ErrorLog log;
    stack->Overlay({Screen("A")}, {1, 2});
    EXPECT_EQ(Take(), (Strings{"A:Spawned", "A:Show(2)"}));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ShowArgsTest, SingleInstanceIsTheLaterShownAndClearedOnlyByItsOwnClose) {
    auto first = stack->Overlay({Of("ArgsScreen")}, {1, "a", 0, std::any()});
    ArgsScreen* a = first->Items()[0].Instance->GetComponent<ArgsScreen>();
    EXPECT_EQ(ArgsScreen::Ins, a);
    auto second = stack->Overlay({Of("ArgsScreen")}, {2, "b", 0, std::any()});
    ArgsScreen* b = second->Items()[0].Instance->GetComponent<ArgsScreen>();
    EXPECT_EQ(ArgsScreen::Ins, b);

    // Closing the earlier one (as a direct callback) leaves the later one registered.
    a->OnUIClose();
    EXPECT_EQ(ArgsScreen::Ins, b);
    // Back closes the later screen. Ins becomes null and does not return to the earlier one.
    stack->Back(true);
    EXPECT_EQ(ArgsScreen::Ins, nullptr);
}

TEST_F(ShowArgsTest, ADestroyedScreenDoesNotStayRegistered) {
    auto g = stack->Overlay({Of("ArgsScreen")}, {1, "a", 0, std::any()});
    ASSERT_NE(ArgsScreen::Ins, nullptr);
    // Destroys the object without going through Back, so the registration has to end with the
    // object itself.
    engine::Object::DestroyImmediate(g->Items()[0].Instance.Get());
    EXPECT_EQ(ArgsScreen::Ins, nullptr);
}

TEST_F(ShowArgsTest, HandlersRegisteredAsTypeRegistryMethodsGetTheArgumentsToo) {
    bool done = false;
    std::function<void(bool)> callback = [&](bool ok) { done = ok; };
    stack->Overlay({Of("RegistryScreen")}, {12, "level", callback});
    EXPECT_EQ(Take(), (Strings{"Registry(12,level)"}));
    EXPECT_TRUE(done);

    ErrorLog log;
    // A number where a text belongs, then too few arguments: two error lines and no handler call.
    stack->Overlay({Of("RegistryScreen")}, {12, 13, callback});
    stack->Overlay({Of("RegistryScreen")}, {12});
    EXPECT_TRUE(Take().empty());
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("OnUIShowArgs of RegistryScreen"), std::string::npos) << log.lines[0];
}
