// Puts the game back as a fresh process has it: every manager deleted (the next getInstance()
// makes a new one), the device language unset, the loading scene's factories and the layout
// cache emptied, the sound engine closed and the autorelease pool drained.
//
// A fixture calls it in TearDown, after its own nodes (a stage, a scene) are gone: the managers
// are deleted players first, so that nothing still running calls into a deleted one.
#pragma once

namespace lqtest {

void resetGame();

}  // namespace lqtest
