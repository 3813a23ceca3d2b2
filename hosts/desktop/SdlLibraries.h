// SDL2 and SDL2_mixer, loaded only when the player first calls them: when it opens a window or
// a sound device. A headless run never does, so it never maps them and the some seventy
// libraries they pull in (about a third of a headless start). The player calls SDL as usual;
// SdlLibraries.cpp defines each function it uses, which loads the library on its first call and
// hands on to the real one. A library that cannot be loaded makes SDL_Init fail with the
// loader's reason (SDL_GetError), so the player says why in its usual line.
#pragma once

namespace player {

// Whether SDL2 has been loaded into this process (for tests and measurements).
bool SdlLoaded();

}  // namespace player
