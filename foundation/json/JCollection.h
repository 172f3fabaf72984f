// Base of objects and arrays: the nodes that hold child nodes.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/json/JToken.h"

namespace VornPlugin::Data::Json {

// Only collections hand out shared references to themselves (AsObject, OptArray, path walks),
// so value nodes do without the weak self-reference.
class JCollection : public JToken, public std::enable_shared_from_this<JCollection> {
public:
    int Count() const override = 0;
    // Child nodes in order (object members in member order).
    virtual void ForEach(const std::function<void(const JTokenPtr&)>& fn) const = 0;
    std::vector<JTokenPtr> Children() const;

    bool Equals(const JToken& other) const override { return this == &other; }
    std::size_t Hash() const override;
    std::string ToString() const override;

    using JToken::OptCollection;
    JCollectionPtr AsCollection() override;
    JCollectionPtr OptCollection(const JCollectionPtr&) override { return AsCollection(); }
    JCollectionPtr GetCollection() override { return AsCollection(); }
    JTokenPtr Get(std::string_view path) override;

protected:
    explicit JCollection(JType type) : JToken(type) {}
};

} // namespace VornPlugin::Data::Json
