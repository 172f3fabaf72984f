// The JSON model with its reader and writer: include this one header.
#pragma once

#include "foundation/json/IToJson.h"
#include "foundation/json/JArray.h"
#include "foundation/json/JCollection.h"
#include "foundation/json/JNull.h"
#include "foundation/json/JObject.h"
#include "foundation/json/JToken.h"
#include "foundation/json/JType.h"
#include "foundation/json/JValue.h"
#include "foundation/json/JsonException.h"
#include "foundation/json/JsonNumber.h"
#include "foundation/json/JsonReader.h"
#include "foundation/json/JsonToken.h"
#include "foundation/json/JsonWriter.h"
#include "foundation/json/Utf.h"
