// Records that can turn themselves into a JSON object.
#pragma once

#include <memory>

namespace VornPlugin::Data::Json {

class JObject;

class IToJson {
public:
    virtual ~IToJson() = default;
    virtual std::shared_ptr<JObject> ToJson() = 0;
};

} // namespace VornPlugin::Data::Json
