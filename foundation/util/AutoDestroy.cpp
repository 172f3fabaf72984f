#include "foundation/util/AutoDestroy.h"

#include "engine/core/GameObject.h"

void AutoDestroy::Start() { StartCoroutine(Run()); }

engine::Coroutine AutoDestroy::Run() {
    if (ignoreTimeScale)
        co_await engine::WaitForSecondsRealtime(delay);
    else
        co_await engine::WaitForSeconds(delay);
    engine::Object::Destroy(gameObject());
}
