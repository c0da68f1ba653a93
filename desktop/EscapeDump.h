// The state dump's "escape" member: what the escape scene shows, for tests of whole runs.
#pragma once

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace desktop {

// Writes "escape" when the running scene is the escape scene; nothing otherwise.
void writeEscape(rapidjson::PrettyWriter<rapidjson::StringBuffer>& w);

}  // namespace desktop
