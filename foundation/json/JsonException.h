// The error family raised by every misuse of the JSON model, the reader and the writer.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/json/JType.h"

namespace VornPlugin::Data::Json {

// Base of every JSON error: bad text, a wrong node kind, an index out of range, writer misuse.
class JsonException : public std::runtime_error {
public:
    explicit JsonException(const std::string& message) : std::runtime_error(message) {}
};

// An accessor that the node's kind does not answer, or a value Create cannot turn into a node.
class JInvalidTypeException : public JsonException {
public:
    explicit JInvalidTypeException(const std::string& message) : JsonException(message) {}
    // Try to do {operation}() on {type} token! (name="{name}")
    JInvalidTypeException(std::string_view operation, JType type, std::string_view name);
};

// An array index below 0 or not below the array's count.
class JIndexOutOfRangeException : public JsonException {
public:
    explicit JIndexOutOfRangeException(const std::string& message) : JsonException(message) {}
    // Index {index} out of array range! (count={count},name="{name}")
    JIndexOutOfRangeException(int index, int count, std::string_view name);
};

} // namespace VornPlugin::Data::Json
