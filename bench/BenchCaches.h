// What the game caches as it goes (pictures, sprite sheets, parsed layouts, found files),
// forgotten between runs of a benchmark so that each decodes and reads what a process's first
// run does.
#pragma once

namespace bench {

// Drops the cached pictures, sprite sheets, parsed layouts and found files; what is on the stage
// keeps its own pictures. Open fonts stay: a process opens them with its first screen.
void forgetCachedContent();

}  // namespace bench
