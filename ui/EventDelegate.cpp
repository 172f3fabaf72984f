/*
 * Stores callbacks as data and runs them later: an entry names a target component and one of its
 * registered methods, or wraps a plain function. Setting an entry does no registry lookup; the
 * first query or run calls Cache, which keeps either a ready callback or the found method with its
 * parameters. Execute then calls that result, reading argument values anew on each run. The
 * setters call Forget so that the next use resolves again, which writing the public state directly
 * does not do. The static functions run and edit lists of entries, and the last part reads entries
 * from template JSON and copies them.
 */
#include "ui/EventDelegate.h"

#include "engine/core/Log.h"

#include <exception>
#include <string_view>
#include <typeinfo>

namespace VornUI {

using engine::Behaviour;
using engine::Component;
using engine::Log;
using engine::TypeRegistry;
using engine::Value;

namespace {

std::string ClassName(const engine::Object* obj) { return TypeRegistry::ClassName(obj); }

// Joins with ", ", so "int" and "string" give "int, string". The fallback text in `empty` is used
// only when there are no parts at all.
std::string JoinOr(const std::vector<std::string>& parts, const char* empty) {
    if (parts.empty()) return empty;
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + parts[i];
    return out;
}

} // namespace

// ---- Callback ----

EventDelegate::Callback::Callback(std::function<void()> fn) {
    // An empty function leaves fn_ null, which makes the callback test false. Sharing the function
    // through a pointer is what lets copies be recognised as the same callback, since
    // std::function objects cannot be compared with each other.
    if (fn) fn_ = std::make_shared<std::function<void()>>(std::move(fn));
}

EventDelegate::Callback::Callback(engine::Object* target, std::string method, std::function<void()> fn)
    : Callback(std::move(fn)) {
    target_ = target;
    method_ = std::move(method);
}

void EventDelegate::Callback::operator()() const {
    if (fn_ && *fn_) (*fn_)();
}

// Identity of the shared function is tried first, then the bound object and method name. Two empty
// callbacks do not compare equal, because neither test accepts a null function without a binding.
bool EventDelegate::Callback::operator==(const Callback& other) const {
    if (fn_ && fn_ == other.fn_) return true;
    return IsBound() && other.IsBound() && target_ == other.target_ && method_ == other.method_;
}

// ---- Parameter ----

Value EventDelegate::Parameter::value() {
    if (!cached) {
        // Set before the lookup, so a member that was not found is not searched for again.
        // Changing `obj` or `field` afterwards does not repeat the search either, unless `cached`
        // is reset.
        cached = true;
        auto* c = dynamic_cast<Component*>(obj.Get());
        if (c && !field.empty()) {
            const engine::TypeInfo* info = TypeRegistry::Of(c);
            // A property wins over a field of the same name. owner_ receives the type that
            // declares the member, which the read below needs.
            propInfo = TypeRegistry::FindMember(info, field, true, &owner_);
            if (!propInfo) fieldInfo = TypeRegistry::FindMember(info, field, false, &owner_);
        }
    }
    // The object is fetched again on each read, so the result is the member's current value and a
    // destroyed object is noticed.
    auto* c = dynamic_cast<Component*>(obj.Get());
    const engine::FieldInfo* member = propInfo ? propInfo : fieldInfo;
    if (member && c && owner_) {
        // The accessor expects a pointer to the declaring type, so the component pointer is
        // converted by that type first. Without a usable member the object itself becomes the
        // argument.
        if (void* self = owner_->fromComponent(c)) return member->get(self);
    }
    return Value(obj.Get());
}

std::string EventDelegate::Parameter::type() const { return ClassName(obj.Get()); }

// ---- one entry ----

std::size_t EventDelegate::s_Hash() {
    // The same hash serves all entries, so it stays put when an entry's target or method changes.
    // Entries that compare equal therefore also hash equal.
    static const std::size_t hash = std::hash<std::string_view>()("EventDelegate");
    return hash;
}

EventDelegate::EventDelegate(Behaviour* target, std::string methodName) { Set(target, std::move(methodName)); }

EventDelegate::EventDelegate(Callback callback) { Set(std::move(callback)); }

// Drops what Cache worked out, together with the parameters, but keeps target, method name and
// oneShot. Parameters must therefore be filled in after the target and method are set, not before.
void EventDelegate::Forget() {
    mCachedCallback = nullptr;
    mRawDelegate = false;
    mCached = false;
    mMethod = nullptr;
    mMethodOwner = nullptr;
    mParameters.clear();
}

void EventDelegate::SetTarget(Behaviour* value) {
    mTarget = value;
    Forget();
}

void EventDelegate::SetMethodName(std::string value) {
    mMethodName = std::move(value);
    Forget();
}

std::vector<EventDelegate::ParameterPtr>& EventDelegate::parameters() {
    if (!mCached) Cache();
    return mParameters;
}

void EventDelegate::Set(Behaviour* target, std::string methodName) {
    Clear();
    mTarget = target;
    mMethodName = std::move(methodName);
}

void EventDelegate::Set(Callback callback) {
    Clear();
    // An empty callback leaves the entry cleared. The oneShot flag survives, as Clear does not
    // touch it.
    if (!IsValid(callback)) return;
    // A callback bound to a Behaviour is recorded as target and name, so it can match an entry
    // that was built from names. One bound to another kind of object, or to none, is kept as a raw
    // delegate.
    if (auto* behaviour = callback.IsBound() ? dynamic_cast<Behaviour*>(callback.target()) : nullptr) {
        mTarget = behaviour;
        mMethodName = callback.method();
        // Kept as the resolved call: a method bound from code need not be registered by name.
        mCachedCallback = std::move(callback);
    } else {
        mCachedCallback = std::move(callback);
        mRawDelegate = true;
    }
}

void EventDelegate::Clear() {
    mTarget = nullptr;
    mMethodName.clear();
    Forget();
    mArgs.clear();
}

// Having a live target and a method name is enough here. A name that Cache could not resolve still
// counts as valid, although Execute then returns false.
bool EventDelegate::isValid() {
    if (!mCached) Cache();
    if (mRawDelegate && mCachedCallback) return true;
    return mTarget.Get() != nullptr && !mMethodName.empty();
}

// A raw delegate counts as enabled, since it has no Behaviour whose state could be asked.
bool EventDelegate::isEnabled() {
    if (!mCached) Cache();
    if (mRawDelegate && mCachedCallback) return true;
    Behaviour* target = mTarget.Get();
    return target != nullptr && target->enabled();
}

// Turns target and method name into something callable. Three outcomes are possible: a ready
// callback for a method without arguments, mMethod plus parameters for one with arguments, or
// neither after a failure.
void EventDelegate::Cache() {
    // Marked first, so a failed lookup logs its error once and not on every later use; Forget
    // clears the mark and allows another try.
    mCached = true;
    if (mRawDelegate) return;
    Behaviour* target = mTarget.Get();
    // A callback kept by Set for this same target and name is already the answer, and the registry
    // lookup would fail for a method that was never registered.
    if (mCachedCallback && mCachedCallback.target() == target && mCachedCallback.method() == mMethodName) return;
    if (!target || mMethodName.empty()) return;

    // The most derived class first; a class where the name is overloaded is passed over.
    const engine::MethodInfo* found = nullptr;
    const engine::TypeInfo* owner = nullptr;
    for (const engine::TypeInfo* info = TypeRegistry::Of(target); info && !found; info = TypeRegistry::BaseOf(info)) {
        const engine::MethodInfo* only = nullptr;
        int count = 0;
        for (const auto& m : info->methods) {
            if (m.name == mMethodName) {
                only = &m;
                ++count;
            }
        }
        // Only a class with exactly one method of this name is accepted. If a derived class has
        // two overloads (count 2) and its base has one, the walk moves on and takes the base's
        // method.
        if (count == 1) {
            found = only;
            owner = info;
        }
    }
    std::string className = ClassName(target);
    if (!found) {
        Log::Error("Could not find method '" + mMethodName + "' on " + className);
        return;
    }
    if (found->result != engine::ValueKind::None) {
        // Refused outright: a method with a result is never called through a delegate.
        Log::Error(className + "." + mMethodName + " must have a 'void' return type.");
        return;
    }
    mMethod = found;
    mMethodOwner = owner;
    // A method that takes the whole argument list counts as having no parameters and is called
    // with an empty list.
    std::size_t count = found->takesList ? 0 : found->params.size();
    if (count == 0) {
        // The lambda holds a Ref and not a bare pointer, so a run after the target's destruction
        // finds null and does nothing.
        engine::Ref<Behaviour> self = target;
        mCachedCallback = Callback(target, mMethodName, [self, found, owner] {
            Behaviour* t = self.Get();
            if (!t) return;
            Value result;
            std::string error;
            if (!found->invoke(owner->fromComponent(t), {}, result, error)) Log::Error(error);
        });
        mArgs.clear();
        mParameters.clear();
        return;
    }
    mCachedCallback = nullptr;
    // Parameters from a template are kept only if their number fits the method. With one given and
    // two needed, the one is dropped and two blank ones take its place, each passing a null object
    // until it is filled in.
    if (mParameters.size() != count) {
        mParameters.clear();
        for (std::size_t i = 0; i < count; ++i) mParameters.push_back(std::make_shared<Parameter>());
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!mParameters[i]) mParameters[i] = std::make_shared<Parameter>();
        mParameters[i]->expectedType = i < found->paramTypeNames.size() ? found->paramTypeNames[i] : "any";
    }
}

// Returns true once a call was attempted, even if invoke refused the arguments and an error was
// logged. False means there was no callback, no resolved method or no live target.
bool EventDelegate::Execute() {
    if (!mCached) Cache();
    if (mCachedCallback) {
        mCachedCallback();
        return true;
    }
    if (!mMethod) return false;
    Behaviour* target = mTarget.Get();
    if (!target) return false;
    void* self = mMethodOwner->fromComponent(target);
    Value result;
    std::string error;
    if (!mParameters.empty()) {
        // The argument vector is kept between runs and resized only when the parameter count
        // changes.
        if (mArgs.size() != mParameters.size()) mArgs.assign(mParameters.size(), Value());
        for (std::size_t i = 0; i < mParameters.size(); ++i)
            mArgs[i] = mParameters[i] ? mParameters[i]->value() : Value();
        bool called = false;
        try {
            called = mMethod->invoke(self, mArgs, result, error);
        } catch (...) {
            // The values are reset on this path as well as after a normal return, so the entry
            // does not hold on to the argument values between calls. The exception then goes on to
            // the caller.
            for (auto& a : mArgs) a = Value();
            throw;
        }
        for (auto& a : mArgs) a = Value();
        if (!called) {
            std::vector<std::string> received;
            // These are the type names of the parameters' objects, not of the member values read
            // from them. A parameter reading a number from a component is thus listed under the
            // component's class.
            for (const auto& p : mParameters) received.push_back(p ? p->type() : "void");
            Log::Error("Error calling " + ClassName(target) + "." + mMethodName + ": " + error +
                       "\n  Expected: " + JoinOr(mMethod->paramTypeNames, "no arguments") +
                       "\n  Received: " + JoinOr(received, "no arguments") + "\n");
        }
        return true;
    }
    if (!mMethod->invoke(self, {}, result, error)) Log::Error(error);
    return true;
}

std::string EventDelegate::ToString() const {
    Behaviour* target = mTarget.Get();
    if (!target) return mRawDelegate && mCachedCallback ? "[delegate]" : "";
    return ClassName(target) + "/" + (mMethodName.empty() ? "[delegate]" : mMethodName);
}

bool EventDelegate::Equals(const EventDelegate* other) {
    // No entry is treated as equal to one that has nothing to call.
    if (!other) return !isValid();
    // Parameters and oneShot take no part, so two entries calling the same method with different
    // arguments are equal.
    return mTarget == other->mTarget && mMethodName == other->mMethodName;
}

// Tries the stored callback first. The comparison by target and name below lets an entry loaded
// from a template match a callback bound in code before the entry has ever been resolved.
bool EventDelegate::Equals(const Callback& callback) {
    if (!callback) return !isValid();
    if (mCachedCallback && mCachedCallback == callback) return true;
    if (!callback.IsBound()) return false;
    auto* behaviour = dynamic_cast<Behaviour*>(callback.target());
    return behaviour == mTarget.Get() && callback.method() == mMethodName;
}

// ---- lists ----

void EventDelegate::Execute(List* list) {
    if (!list) return;
    for (std::size_t i = 0; i < list->size();) {
        // A copy of the pointer, not a reference into the list: the callback may remove its own
        // entry, which must stay alive until its call has returned.
        Ptr entry = (*list)[i];
        if (!entry) {
            ++i;
            continue;
        }
        // An exception leaves the loop at this point, before the one-shot handling, so the failing
        // entry stays in the list.
        entry->Execute();
        if (i >= list->size()) break;
        // The callback changed the list: whatever now sits at i has not run yet.
        if ((*list)[i] != entry) continue;
        // After an erase the next entry slides into position i, so i must not advance. With
        // one-shot A followed by B, A runs at 0 and is erased, then B runs at 0.
        if (entry->oneShot)
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

bool EventDelegate::ExecuteCaught(List* list) {
    try {
        Execute(list);
        return true;
    } catch (const std::exception& e) {
        Log::Exception(std::string("A callback failed: ") + e.what());
    } catch (...) {
        Log::Exception("A callback failed");
    }
    return false;
}

// One valid entry is enough. Asking resolves the entries it visits, so a missing method may be
// logged from here.
bool EventDelegate::IsValid(List* list) {
    if (!list) return false;
    for (const Ptr& entry : *list) {
        if (entry && entry->isValid()) return true;
    }
    return false;
}

// Replaces the whole content by one new entry and returns it, so the caller can still adjust it,
// for instance its oneShot flag.
EventDelegate::Ptr EventDelegate::Set(List* list, Callback callback) {
    if (!list) return nullptr;
    list->clear();
    auto entry = std::make_shared<EventDelegate>(std::move(callback));
    list->push_back(entry);
    return entry;
}

void EventDelegate::Set(List* list, Ptr entry) {
    if (!list) return;
    list->clear();
    list->push_back(std::move(entry));
}

EventDelegate::Ptr EventDelegate::Add(List* list, Callback callback, bool oneShot) {
    if (!list) {
        Log::Warning("Attempting to add a callback to a list that's null");
        return nullptr;
    }
    // A callback already in the list is not added twice. The existing entry is returned with its
    // own oneShot value, and the one passed in is ignored.
    for (const Ptr& entry : *list) {
        if (entry && entry->Equals(callback)) return entry;
    }
    auto entry = std::make_shared<EventDelegate>(std::move(callback));
    entry->oneShot = oneShot;
    list->push_back(entry);
    return entry;
}

void EventDelegate::Add(List* list, const Ptr& entry) {
    if (entry) Add(list, entry, entry->oneShot);
}

void EventDelegate::Add(List* list, const Ptr& entry, bool oneShot) {
    if (!entry) return;
    // Without a live target and a name there is nothing to look up later, so only the stored
    // callback is passed on, and the other overload does the checks for a null list and for
    // duplicates.
    if (entry->mRawDelegate || !entry->mTarget.Get() || entry->mMethodName.empty()) {
        Add(list, entry->mCachedCallback, oneShot);
        return;
    }
    if (!list) {
        Log::Warning("Attempting to add a callback to a list that's null");
        return;
    }
    for (const Ptr& existing : *list) {
        if (existing && existing->Equals(entry.get())) return;
    }
    // The list gets an entry of its own, so a later change to the original's target or oneShot
    // does not reach it. The copy starts unresolved and runs Cache on first use.
    auto copy = std::make_shared<EventDelegate>(entry->mTarget.Get(), entry->mMethodName);
    copy->oneShot = oneShot;
    // The same parameter objects, in a list of the copy's own.
    copy->mParameters = entry->mParameters;
    // A call bound from code travels with the copy (its method may not be registered by name).
    if (entry->mCachedCallback && entry->mCachedCallback.target() == entry->mTarget.Get() &&
        entry->mCachedCallback.method() == entry->mMethodName)
        copy->mCachedCallback = entry->mCachedCallback;
    list->push_back(std::move(copy));
}

bool EventDelegate::Remove(List* list, const Callback& callback) {
    if (!list) return false;
    // Only the first match is removed. Returning right after the erase matters, because the
    // iterator is no longer valid then.
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (*it && (*it)->Equals(callback)) {
            list->erase(it);
            return true;
        }
    }
    return false;
}

bool EventDelegate::Remove(List* list, const Ptr& entry) {
    if (!list) return false;
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (*it && (*it)->Equals(entry.get())) {
            list->erase(it);
            return true;
        }
    }
    return false;
}

} // namespace VornUI

namespace engine::detail {

namespace {

using VornUI::EventDelegate;

std::string TextMember(JToken& json, std::string_view key) {
    JTokenPtr item = json.Item(key);
    return item && item->IsString() ? item->AsString() : std::string();
}

// The component of `object` named `typeName`, else the first one that `fits`; null when none does.
template <class Fits>
Component* PickComponent(GameObject* object, const std::string& typeName, Fits fits, std::string& error) {
    // With a type name given, the type alone decides and `fits` is not asked. An unknown type name
    // is an error of its own and does not fall back to the search by `fits`.
    const TypeInfo* wanted = typeName.empty() ? nullptr : TypeRegistry::Find(typeName);
    if (!typeName.empty() && !wanted) {
        error = "unknown component type " + typeName;
        return nullptr;
    }
    for (Component* c : object->GetAllComponents()) {
        if (wanted ? wanted->fromComponent(c) != nullptr : fits(c)) return c;
    }
    error = "no " + (typeName.empty() ? std::string("fitting component") : typeName) + " on " + object->name;
    return nullptr;
}

} // namespace

bool CustomField<EventDelegate::Ptr>::In(const JToken& json, EventDelegate::Ptr& out, TemplateContext& ctx,
                                         std::string& error) {
    // A JSON null is accepted and gives a null entry, which the list functions skip.
    if (json.IsNull()) return out = nullptr, true;
    if (!json.IsObject()) return error = "expected an event delegate object", false;
    auto& node = const_cast<JToken&>(json);
    auto entry = std::make_shared<EventDelegate>();
    std::string method = TextMember(node, "method");
    if (JTokenPtr target = node.Item(std::string_view("target")); target && !target->IsNone() && !target->IsNull()) {
        bool isNull = false;
        Object* obj = ReadObjectPath(*target, ctx, isNull, error);
        auto* object = dynamic_cast<GameObject*>(obj);
        if (!object) return false;
        Component* c = PickComponent(
            object, TextMember(node, "component"),
            [&](Component* candidate) {
                // This test applies only when no component type is named. With one named, a
                // missing method is first reported when the entry resolves.
                return dynamic_cast<Behaviour*>(candidate) && TypeRegistry::HasMethod(candidate, method);
            },
            error);
        auto* behaviour = dynamic_cast<Behaviour*>(c);
        if (!behaviour) {
            if (c) error = TypeRegistry::ClassName(c) + " cannot be an event delegate's target";
            return false;
        }
        entry->Set(behaviour, method);
    } else {
        entry->SetMethodName(method);
    }
    if (JTokenPtr oneShot = node.Item(std::string_view("oneShot")); oneShot && oneShot->IsBool())
        entry->oneShot = oneShot->AsBool();
    // Read after the target and method, since setting those clears the parameter list.
    if (JTokenPtr params = node.Item(std::string_view("parameters")); params && params->IsArray()) {
        for (int i = 0; i < params->Count(); ++i) {
            JTokenPtr p = params->Item(i);
            if (!p || !p->IsObject()) return error = "parameter " + std::to_string(i) + ": expected an object", false;
            auto parameter = std::make_shared<EventDelegate::Parameter>();
            parameter->field = TextMember(*p, "field");
            if (JTokenPtr objPath = p->Item(std::string_view("obj")); objPath && !objPath->IsNone()) {
                bool isNull = false;
                Object* obj = ReadObjectPath(*objPath, ctx, isNull, error);
                auto* object = dynamic_cast<GameObject*>(obj);
                if (!object && !isNull) return error = "parameter " + std::to_string(i) + ": " + error, false;
                std::string typeName = TextMember(*p, "component");
                // An object given alone is passed as the GameObject itself. With a field but no
                // component type, as in "obj": "Panel", "field": "score", the first component on
                // Panel that has score is chosen.
                if (object && (!typeName.empty() || !parameter->field.empty())) {
                    const std::string& field = parameter->field;
                    obj = PickComponent(
                        object, typeName,
                        [&](Component* candidate) {
                            return TypeRegistry::FindField(TypeRegistry::Of(candidate), field) != nullptr;
                        },
                        error);
                    if (!obj) return error = "parameter " + std::to_string(i) + ": " + error, false;
                }
                parameter->obj = obj;
            }
            entry->mParameters.push_back(std::move(parameter));
        }
    }
    // Assigned only at the end, so a read that fails leaves the previous value of `out` in place.
    out = std::move(entry);
    return true;
}

void CustomField<EventDelegate::Ptr>::Copy(EventDelegate::Ptr& dst, const EventDelegate::Ptr& src,
                                           const RemapFn& remap) {
    if (!src) {
        dst = nullptr;
        return;
    }
    Behaviour* target = src->mTarget.Get();
    auto copy = std::make_shared<EventDelegate>();
    if (src->mRawDelegate) {
        // A raw delegate keeps calling the same function; there is no target here to remap into
        // the copied tree.
        copy->Set(src->mCachedCallback);
    } else {
        copy->Set(target ? dynamic_cast<Behaviour*>(remap(target)) : nullptr, src->mMethodName);
        for (const auto& p : src->mParameters) {
            if (!p) {
                copy->mParameters.push_back(nullptr);
                continue;
            }
            Object* obj = p->obj.Get();
            // Only the object and field name are carried over. The new parameter starts without a
            // looked-up member and finds it on its first read, from the remapped object.
            copy->mParameters.push_back(
                std::make_shared<EventDelegate::Parameter>(obj ? remap(obj) : nullptr, p->field));
        }
    }
    // Set does not touch this flag, so it has to be copied separately.
    copy->oneShot = src->oneShot;
    dst = std::move(copy);
}

} // namespace engine::detail
