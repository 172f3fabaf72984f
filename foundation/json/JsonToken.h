// What the JSON reader hands out, and the grammar symbols whose names appear in its error texts.
#pragma once

#include <cstdint>

namespace VornPlugin::Data::Json {

enum class JsonToken : int32_t {
    None = 0,
    ObjectStart = 1,
    PropertyName = 2,
    ObjectEnd = 3,
    ArrayStart = 4,
    ArrayEnd = 5,
    Int = 6,
    Long = 7,
    Float = 8,
    Double = 9,
    String = 10,
    Boolean = 11,
    Null = 12,
};

// Grammar symbols; punctuation tokens are their character codes ('{' is 123, '"' is 34, ...).
enum class ParserToken : int32_t {
    None = 65536,
    Number,
    True,
    False,
    Null,
    CharSeq,
    Char,
    Text,
    Object,
    ObjectPrime,
    Pair,
    PairRest,
    Array,
    ArrayPrime,
    Value,
    ValueRest,
    String,
    End,
    Epsilon,
};

} // namespace VornPlugin::Data::Json
