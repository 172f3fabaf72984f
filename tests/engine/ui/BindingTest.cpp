// Widgets built from a template: rect fields lay the element out, and onClick / onValueChanged
// calls bound by method name reach the target with fixed or the event's own arguments.
#include "UITestSupport.h"

#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/File.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

using namespace uitest;

namespace uitest {
class UiBindingProbe : public Behaviour {
public:
    std::vector<std::string> calls;
    void Add(int n, std::string what) { calls.push_back("Add " + std::to_string(n) + " " + what); }
    void Count() { calls.push_back("Count"); }
    void Flag(bool on) { calls.push_back(on ? "Flag on" : "Flag off"); }
};
// The engine test binary also holds a test type of the short name "Button", so the template names
// the engine's button through a subclass of its own.
class ProbeButton : public Button {};
} // namespace uitest

REGISTER_COMPONENT(uitest::ProbeButton) { r.Base<Button>(); }

REGISTER_COMPONENT(uitest::UiBindingProbe) {
    r.Method("Add", &UiBindingProbe::Add);
    r.Method("Count", &UiBindingProbe::Count);
    r.Method("Flag", &UiBindingProbe::Flag);
}

TEST_F(UITest, TemplateBoundCallsReachTheirMethods) {
    auto text = File::ReadAll(std::string(GAME_TEST_FIXTURES) + "/ui/BoundButton.json");
    ASSERT_TRUE(text.has_value());
    auto json = VornPlugin::Data::Json::JObject::Parse(*text);
    GameObject* dialog = Template::Instantiate(*json, canvasObject->transform());
    ASSERT_NE(dialog, nullptr);
    auto* probe = dialog->GetComponent<UiBindingProbe>();
    ASSERT_NE(probe, nullptr);

    // The button sits 60 units above the dialog's bottom edge: pixel (180, 320 + 75 - 30).
    GameObject* ok = dialog->transform()->Find("Ok")->gameObject();
    Vector3 corners[4];
    Rect(ok)->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].y, (-150 + 20) * 0.5f, 0.01f);
    Click(180, 365);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Add 3 ok", "Count"}));

    probe->calls.clear();
    auto* toggle = dialog->transform()->Find("Sound")->gameObject()->GetComponent<Toggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isOn());
    Click(180, 320);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Flag on"}));
}
