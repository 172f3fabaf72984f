// JNull is the JSON null; JNone stands for a value that is absent (a missing member, a path
// that leads nowhere) so that lookups can be chained without null tests.
#pragma once

#include "foundation/json/JToken.h"

namespace VornPlugin::Data::Json {

class JNull final : public JToken {
public:
    JNull() : JToken(JType::Null) {}
    bool Equals(const JToken& other) const override { return other.Type() == JType::Null; }
    std::size_t Hash() const override { return 0; }
    std::string ToString() const override { return "null"; }
    void Write(JsonWriter& writer) const override;
};

class JNone final : public JToken {
public:
    JNone() : JToken(JType::None) {}
    explicit JNone(std::string_view name) : JToken(JType::None) { SetName(name); }
    bool Equals(const JToken& other) const override { return other.Type() == JType::None; }
    std::size_t Hash() const override { return 0; }
    std::string ToString() const override { return "null"; }
    void Write(JsonWriter& writer) const override;
};

} // namespace VornPlugin::Data::Json
