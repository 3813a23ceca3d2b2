// Hand-overs between the game's scenes by class name: the next scene is made through the scene
// registry and replaces the running one at the end of the frame, without transition. A scene
// that is not built into this game yet is reported with one log line instead of a crash.
#pragma once

#include <string>

// Replaces the running scene with a new `className` scene; returns false (after one error line
// naming the class and the scene left running) when no such scene is registered. The engine's
// input dispatch is then switched back on, so the screen that asked stays usable.
bool ReplaceSceneWith(const std::string& className);
