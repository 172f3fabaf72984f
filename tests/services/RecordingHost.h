// A host that answers nothing and keeps every call as "method(arg|arg...)".
#pragma once

#include "engine/host/NativeHost.h"

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace testsupport {

class RecordingHost : public engine::NativeHost {
public:
    void SetCallback(CallbackSink, EventSink) override {}
    std::string Call(const std::string& method, const std::vector<Arg>& args) override {
        std::string line = method + "(";
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i) line += "|";
            std::visit(
                [&line](const auto& v) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                        line += v;
                    else
                        line += std::to_string(v);
                },
                args[i]);
        }
        calls.push_back(line + ")");
        return {};
    }
    std::vector<std::string> calls;
};

} // namespace testsupport
