// A save's values as JSON for reading and diffing: dictionaries as objects with their keys in
// order, arrays as arrays, integers, reals (always with a point or an exponent), booleans and
// strings. A <data> value is already its base64 text, a <date> its text: both come out as strings.
#pragma once

#include <string>

#include "engine/base/Value.h"

namespace saveinspector {

// Indented by two spaces, ending with a newline.
std::string valuesToJson(const engine::ValueMap& values);

}  // namespace saveinspector
