// EventDelegate: a callback that a screen template can store (a target component, the name of one
// of its registered methods, and arguments read from members of other objects), or a plain
// callback set from code. The static list operations run and edit lists of them (finish
// notifications of tweeners and the like).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Value.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VornUI {

class EventDelegate {
public:
    // A parameterless callback. One bound to a method of an object carries that object and the
    // method's name; copies of one callback compare equal, and so do two callbacks bound to the
    // same method of the same object.
    class Callback {
    public:
        Callback() = default;
        Callback(std::nullptr_t) {}
        // A plain callback.
        Callback(std::function<void()> fn);
        template <class F, class = std::enable_if_t<std::is_invocable_r_v<void, F&> &&
                                                    !std::is_same_v<std::decay_t<F>, Callback> &&
                                                    !std::is_same_v<std::decay_t<F>, std::function<void()>>>>
        Callback(F fn) : Callback(std::function<void()>(std::move(fn))) {}
        // A callback bound to the method `method` of `target`.
        Callback(engine::Object* target, std::string method, std::function<void()> fn);
        template <class C>
        static Callback Bind(C* target, std::string method, void (C::*fn)()) {
            return Callback(target, std::move(method), [target, fn] { (target->*fn)(); });
        }

        explicit operator bool() const { return fn_ && *fn_; }
        void operator()() const;
        // The bound object (null for a plain callback or once it is destroyed) and method name.
        engine::Object* target() const { return target_.Get(); }
        const std::string& method() const { return method_; }
        bool IsBound() const { return target_.RawUnchecked() != nullptr && !method_.empty(); }
        bool operator==(const Callback& other) const;

    private:
        std::shared_ptr<std::function<void()>> fn_;
        engine::Ref<engine::Object> target_;
        std::string method_;
    };

    // One argument of a call: a property or field of `obj`, or `obj` itself.
    class Parameter {
    public:
        Parameter() = default;
        Parameter(engine::Object* obj, std::string field) : obj(obj), field(std::move(field)) {}

        engine::Ref<engine::Object> obj;
        std::string field;
        // The parameter type of the method, filled in when the delegate resolves.
        std::string expectedType = "void";
        bool cached = false;
        const engine::FieldInfo* propInfo = nullptr;
        const engine::FieldInfo* fieldInfo = nullptr;

        // The member's value; the member is looked up on the first read only.
        engine::Value value();
        // The type name of `obj`, or "void" without one.
        std::string type() const;

    private:
        const engine::TypeInfo* owner_ = nullptr;
    };

    using ParameterPtr = std::shared_ptr<Parameter>;
    using Ptr = std::shared_ptr<EventDelegate>;
    // An ordered list of entries; an entry may be null. Lists are passed by pointer, null for none.
    using List = std::vector<Ptr>;

    EventDelegate() = default;
    EventDelegate(engine::Behaviour* target, std::string methodName);
    EventDelegate(Callback callback);

    // ---- fields ----
    bool oneShot = false;

    engine::Behaviour* target() const { return mTarget.Get(); }
    void SetTarget(engine::Behaviour* value);
    const std::string& methodName() const { return mMethodName; }
    void SetMethodName(std::string value);
    // Resolves first; one parameter per method parameter.
    std::vector<ParameterPtr>& parameters();

    void Set(engine::Behaviour* target, std::string methodName);
    void Set(Callback callback);
    void Clear();

    bool isValid();
    bool isEnabled();
    // Runs the entry; false when there was nothing to call. Failures thrown by the called method
    // pass to the caller.
    bool Execute();

    // "Class/Method", "[delegate]" for a plain callback, empty for an empty entry.
    std::string ToString() const;
    bool Equals(const EventDelegate* other);
    bool Equals(const Callback& callback);
    std::size_t GetHashCode() const { return s_Hash(); }

    static std::string GetMethodName(const Callback& callback) { return callback.method(); }
    static bool IsValid(const Callback& callback) { return static_cast<bool>(callback); }

    // ---- list operations ----
    static void Execute(List* list);
    // Execute, with a failure thrown by an entry caught and logged (the entries after it do not
    // run then); false when one failed. For notifications that must leave their state clean.
    static bool ExecuteCaught(List* list);
    static bool IsValid(List* list);
    static Ptr Set(List* list, Callback callback);
    static void Set(List* list, Ptr entry);
    static Ptr Add(List* list, Callback callback, bool oneShot = false);
    static void Add(List* list, const Ptr& entry);
    static void Add(List* list, const Ptr& entry, bool oneShot);
    static bool Remove(List* list, const Callback& callback);
    static bool Remove(List* list, const Ptr& entry);

    // The state behind the accessors, public for the template reader and for tests.
    engine::Ref<engine::Behaviour> mTarget;
    std::string mMethodName;
    std::vector<ParameterPtr> mParameters;
    Callback mCachedCallback;
    bool mRawDelegate = false;
    bool mCached = false;
    const engine::MethodInfo* mMethod = nullptr;
    const engine::TypeInfo* mMethodOwner = nullptr;
    std::vector<engine::Value> mArgs;

private:
    static std::size_t s_Hash();
    void Cache();
    void Forget();
};

} // namespace VornUI

namespace engine::detail {

// An entry in a template: {"target": "Path/To/Object", "component": "MainMenu" (optional: else the
// first component with the method), "method": "OnDone", "oneShot": false (optional),
// "parameters": [{"obj": "Path", "component": "Type" (optional), "field": "score"}] (optional)}.
// A parameter without "field" passes its object (the component when one is named). Copies of an
// object get entries of their own, with references into the copied tree remapped.
template <>
struct CustomField<VornUI::EventDelegate::Ptr> {
    static constexpr bool enabled = true;
    static bool In(const JToken& json, VornUI::EventDelegate::Ptr& out, TemplateContext& ctx, std::string& error);
    static void Copy(VornUI::EventDelegate::Ptr& dst, const VornUI::EventDelegate::Ptr& src, const RemapFn& remap);
};

} // namespace engine::detail
