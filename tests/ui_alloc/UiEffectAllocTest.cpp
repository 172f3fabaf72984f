// Rebuilding meshes that carry colour effects allocates nothing once the vertex-list pool holds a
// list. This program counts every allocation through its own global operator new, so it runs
// apart from the other UI tests.
#include "engine/ui/UITestSupport.h"

#include "ui/UiEffect.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace {
bool counting = false;
long allocations = 0;

void* Allocate(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace uitest;

class UiEffectAllocTest : public UITest {};

TEST_F(UiEffectAllocTest, RebuildingAThousandEffectMeshesAllocatesNothing) {
    std::vector<Graphic*> graphics;
    for (int i = 0; i < 10; ++i) {
        GameObject* g = Element("Effect", {0, 0}, {100, 40});
        Image* image = Colour(g, Color::white());
        image->SetType(i % 2 ? Image::Type::Sliced : Image::Type::Simple);
        auto* gradient = g->AddComponent<UiEffect::GradientColor>();
        gradient->SetColorTop(Color::red());
        gradient->SetSplitTextGradient(i % 3 == 0);
        g->AddComponent<UiEffect::GradientAlpha>()->SetAlphaLeft(0.5f);
        g->AddComponent<UiEffect::BlendColor>()->SetBlendMode(UiEffect::BlendMode::Additive);
        graphics.push_back(image);
    }
    // Warm-up: one rebuild each gives the pool its list and every buffer its room.
    for (Graphic* g : graphics) g->Rebuild();
    for (Graphic* g : graphics) g->Rebuild();

    allocations = 0;
    counting = true;
    for (int round = 0; round < 100; ++round) {
        for (Graphic* g : graphics) {
            g->SetVerticesDirty();
            g->GetMesh();
        }
    }
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(graphics.front()->GetMesh().front().color.r, 255);
}
