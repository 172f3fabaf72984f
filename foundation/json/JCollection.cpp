/*
 * Gives objects and arrays what they share, built on the ForEach, Count, Item and Write that each
 * concrete collection supplies. Get follows a dotted path one segment at a time.
 */
#include "foundation/json/JCollection.h"

#include "foundation/json/JNull.h"
#include "foundation/json/JsonWriter.h"

namespace VornPlugin::Data::Json {

std::vector<JTokenPtr> JCollection::Children() const {
    std::vector<JTokenPtr> out;
    out.reserve(static_cast<std::size_t>(Count()));
    ForEach([&](const JTokenPtr& node) { out.push_back(node); });
    return out;
}

std::size_t JCollection::Hash() const { return std::hash<const void*>()(this); }

std::string JCollection::ToString() const {
    JsonWriter writer;
    Write(writer);
    return writer.TakeString();
}

JCollectionPtr JCollection::AsCollection() { return std::static_pointer_cast<JCollection>(shared_from_this()); }

JTokenPtr JCollection::Get(std::string_view path) {
    JTokenPtr current = shared_from_this();
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = path.find('.', start);
        const std::string_view segment =
            path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // In an object without a, the path "a.b" first yields a JNone for a; the next turn stops
        // here, and the result is named "b".
        if (!current->IsObject() && !current->IsArray()) return std::make_shared<JNone>(segment);
        current = current->Item(segment);
        if (dot == std::string_view::npos) return current;
        start = dot + 1;
    }
}

} // namespace VornPlugin::Data::Json
