/*
 * Builds the message texts of the JSON exceptions from the node kind, the failed operation or
 * index, and the node's name.
 */
#include "foundation/json/JsonException.h"

#include <string>

namespace VornPlugin::Data::Json {

const char* JTypeName(JType type) {
    switch (type) {
    case JType::None: return "None";
    case JType::Null: return "Null";
    case JType::Bool: return "Bool";
    case JType::Number: return "Number";
    case JType::String: return "String";
    case JType::Object: return "Object";
    case JType::Array: return "Array";
    }
    // Reached only by a value outside the enumerators, which the fixed int32_t base can hold.
    return "Unknown";
}

// Runs before the base class is constructed and copies the views, so the caller's name need not
// outlive the exception.
static std::string InvalidTypeText(std::string_view operation, JType type, std::string_view name) {
    std::string text = "Try to do ";
    text += operation;
    text += "() on ";
    text += JTypeName(type);
    text += " token! (name=\"";
    text += name;
    text += "\")";
    return text;
}

JInvalidTypeException::JInvalidTypeException(std::string_view operation, JType type, std::string_view name)
    : JsonException(InvalidTypeText(operation, type, name)) {}

// Index 3 on an array "a" of 3 items gives: Index 3 out of array range! (count=3,name="a").
static std::string OutOfRangeText(int index, int count, std::string_view name) {
    std::string text =
        "Index " + std::to_string(index) + " out of array range! (count=" + std::to_string(count) + ",name=\"";
    text += name;
    text += "\")";
    return text;
}

JIndexOutOfRangeException::JIndexOutOfRangeException(int index, int count, std::string_view name)
    : JsonException(OutOfRangeText(index, count, name)) {}

} // namespace VornPlugin::Data::Json
