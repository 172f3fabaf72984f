/*
 * Builds a full-screen advertisement card from ordinary scene objects and turns its end into one
 * yes-or-no answer. Show assembles the canvas, hands the callback to the card and publishes the
 * card through a file-level pointer. Update then counts down, and either the timeout or the close
 * button ends in Finish, with OnDestroy as the fallback when the object goes first. done_ doubles
 * as the running state: whichever path empties it first gives the answer.
 */
#include "engine/host/DesktopAdCard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace engine {

namespace {

// Not an owner: Finish and OnDestroy both clear it, so it does not outlive the card it points to.
DesktopAdCard* current = nullptr;

// Above every canvas of the game.
constexpr int CARD_SORTING_ORDER = 32000;

// Anchors are fractions of the parent, and zero offsets pin the edges to them: {0.1, 0.55} to
// {0.9, 0.7} covers 80% of the width and 15% of the height at any window size.
GameObject* Element(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax) {
    GameObject* made = GameObject::Create(name, std::make_unique<RectTransform>(), parent);
    auto* rect = static_cast<RectTransform*>(made->transform());
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    return made;
}

Text* Label(GameObject* on, const std::string& text, int size) {
    Text* label = on->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(TextAnchor::MiddleCenter);
    // The label lies over the button or backdrop image, which has to receive the press instead.
    label->raycastTarget = false;
    return label;
}

} // namespace

DesktopAdCard* DesktopAdCard::Show(Kind kind, float seconds, Done done) {
    // One card at a time: a second ad closes the first, which then reports as not watched.
    if (current != nullptr) current->Close();

    GameObject* root = GameObject::Create("DesktopAdCard", std::make_unique<RectTransform>());
    Object::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = CARD_SORTING_ORDER;
    root->AddComponent<CanvasScaler>();
    root->AddComponent<GraphicRaycaster>();

    // The backdrop catches every touch, so nothing of the game under it can be pressed.
    GameObject* backdrop = Element("Backdrop", root->transform(), {0, 0}, {1, 1});
    backdrop->AddComponent<Image>()->SetColor(Color(0.08f, 0.09f, 0.12f, 0.96f));

    const bool video = kind == Kind::Video;
    Label(Element("Title", root->transform(), {0.1f, 0.55f}, {0.9f, 0.7f}), video ? "Rewarded video" : "Advertisement",
          56);
    GameObject* countdown = Element("Countdown", root->transform(), {0.1f, 0.4f}, {0.9f, 0.55f});

    GameObject* button = Element("BtnClose", root->transform(), {0.3f, 0.12f}, {0.7f, 0.2f});
    button->AddComponent<Image>()->SetColor(Color(0.3f, 0.32f, 0.38f, 1.0f));
    Label(Element("Label", button->transform(), {0, 0}, {1, 1}), video ? "Close (no reward)" : "Skip", 36);

    auto* card = root->AddComponent<DesktopAdCard>();
    card->kind_ = kind;
    card->remaining_ = seconds;
    // Must be set before the first Update, which takes a card without a callback for a finished
    // one.
    card->done_ = std::move(done);
    card->countdown_ = Label(countdown, "", 96);
    card->ShowCountdown();
    button->AddComponent<Button>()->onClick.AddListener([card] { card->Close(); });
    current = card;
    return card;
}

DesktopAdCard* DesktopAdCard::Current() { return current; }

void DesktopAdCard::Close() { Finish(false); }

void DesktopAdCard::Update() {
    // A finished card stays in the scene until the end of the frame, so it may still be updated
    // once.
    if (!done_) return;
    remaining_ -= Time::unscaledDeltaTime();
    if (remaining_ <= 0.0f) {
        Finish(true);
        return;
    }
    ShowCountdown();
}

void DesktopAdCard::ShowCountdown() {
    if (countdown_ == nullptr) return;
    // Rounds up, so 2.1 shows 3 and 0.2 still shows 1.
    const int whole = static_cast<int>(std::ceil(std::max(remaining_, 0.0f)));
    countdown_->SetText(std::to_string(whole));
}

void DesktopAdCard::Finish(bool watched) {
    if (current == this) current = nullptr;
    // The callback is moved out and current cleared before the call, so a callback that shows
    // another card finds the place free. The explicit null matters because a moved-from
    // std::function has no defined content.
    Done done = std::move(done_);
    done_ = nullptr;
    if (!done) return;
    Object::Destroy(gameObject());
    done(watched);
}

void DesktopAdCard::OnDestroy() {
    // Gone without an answer (the engine shut down): whoever waits still hears of it.
    if (current == this) current = nullptr;
    // Already empty after Finish, so a normal end gives no second answer here.
    Done done = std::move(done_);
    done_ = nullptr;
    if (done) done(false);
}

} // namespace engine
