// SDL2 and SDL2_mixer, loaded only when the player first calls them: when it opens a window or
// a sound device. A headless run never does, so it never maps them and the some seventy
// libraries they pull in (about a third of a headless start). The player calls SDL as usual;
// this file defines each function it uses, which loads the library on its first call and hands
// on to the real one (the executable links neither library). A library that cannot be loaded makes SDL_Init
// fail with the loader's reason (SDL_GetError), so the player says why in its usual line.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

struct Library {
  const char* soname;
  std::once_flag once;
  void* handle = nullptr;
  std::string error;  // why it could not be loaded
};

Library sdl{"libSDL2-2.0.so.0", {}, nullptr, {}};
Library mixer{"libSDL2_mixer-2.0.so.0", {}, nullptr, {}};

void* load(Library& library) {
  std::call_once(library.once, [&] {
    library.handle = ::dlopen(library.soname, RTLD_NOW | RTLD_LOCAL);
    if (library.handle == nullptr) {
      const char* why = ::dlerror();
      library.error = std::string(library.soname) + " cannot be loaded: " + (why ? why : "no reason given");
    }
  });
  return library.handle;
}

// The library's own function, once it is loaded. A function that is not the first the player
// calls (SDL_Init, Mix_OpenAudio, SDL_GetError) cannot meet a missing library, but if one does,
// the player stops with a line that says which and why, rather than jumping into nothing.
void* symbol(Library& library, const char* name) {
  void* handle = load(library);
  void* found = handle ? ::dlsym(handle, name) : nullptr;
  if (found == nullptr) {
    std::fprintf(stderr, "play: %s: %s\n", name,
                 handle ? (std::string("not in ") + library.soname).c_str() : library.error.c_str());
    std::abort();
  }
  return found;
}

}  // namespace

// Each function: the real one, looked up on its first call.
#define SDL_FORWARD(library, ret, name, params, args)                                     \
  extern "C" ret name params {                                                            \
    static const auto real = reinterpret_cast<decltype(&::name)>(symbol(library, #name)); \
    return real args;                                                                     \
  }

// The calls that can fail say so when the library is missing, as their own failures.
extern "C" int SDL_Init(Uint32 flags) {
  if (load(sdl) == nullptr) return -1;
  static const auto real = reinterpret_cast<decltype(&::SDL_Init)>(symbol(sdl, "SDL_Init"));
  return real(flags);
}
extern "C" int SDL_InitSubSystem(Uint32 flags) {
  if (load(sdl) == nullptr) return -1;
  static const auto real = reinterpret_cast<decltype(&::SDL_InitSubSystem)>(symbol(sdl, "SDL_InitSubSystem"));
  return real(flags);
}
extern "C" const char* SDL_GetError(void) {
  if (load(sdl) == nullptr) return sdl.error.c_str();
  if (!mixer.error.empty()) return mixer.error.c_str();
  static const auto real = reinterpret_cast<decltype(&::SDL_GetError)>(symbol(sdl, "SDL_GetError"));
  return real();
}
extern "C" int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
  if (load(mixer) == nullptr) return -1;
  static const auto real = reinterpret_cast<decltype(&::Mix_OpenAudio)>(symbol(mixer, "Mix_OpenAudio"));
  return real(frequency, format, channels, chunksize);
}
extern "C" int Mix_Init(int flags) {
  if (load(mixer) == nullptr) return 0;
  static const auto real = reinterpret_cast<decltype(&::Mix_Init)>(symbol(mixer, "Mix_Init"));
  return real(flags);
}

// clang-format off
SDL_FORWARD(sdl, void, SDL_Quit, (void), ())
SDL_FORWARD(sdl, void, SDL_QuitSubSystem, (Uint32 flags), (flags))
SDL_FORWARD(sdl, int, SDL_setenv, (const char* name, const char* value, int overwrite), (name, value, overwrite))
SDL_FORWARD(sdl, int, SDL_PushEvent, (SDL_Event* event), (event))
SDL_FORWARD(sdl, int, SDL_PollEvent, (SDL_Event* event), (event))
SDL_FORWARD(sdl, Uint64, SDL_GetPerformanceCounter, (void), ())
SDL_FORWARD(sdl, Uint64, SDL_GetPerformanceFrequency, (void), ())
SDL_FORWARD(sdl, void, SDL_Delay, (Uint32 ms), (ms))
SDL_FORWARD(sdl, SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags))
SDL_FORWARD(sdl, void, SDL_DestroyWindow, (SDL_Window* window), (window))
SDL_FORWARD(sdl, SDL_Renderer*, SDL_CreateRenderer, (SDL_Window* window, int index, Uint32 flags), (window, index, flags))
SDL_FORWARD(sdl, void, SDL_DestroyRenderer, (SDL_Renderer* renderer), (renderer))
SDL_FORWARD(sdl, SDL_Texture*, SDL_CreateTexture, (SDL_Renderer* renderer, Uint32 format, int access, int w, int h), (renderer, format, access, w, h))
SDL_FORWARD(sdl, void, SDL_DestroyTexture, (SDL_Texture* texture), (texture))
SDL_FORWARD(sdl, int, SDL_UpdateTexture, (SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch), (texture, rect, pixels, pitch))
SDL_FORWARD(sdl, int, SDL_RenderClear, (SDL_Renderer* renderer), (renderer))
SDL_FORWARD(sdl, int, SDL_RenderCopy, (SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect* destination), (renderer, texture, source, destination))
SDL_FORWARD(sdl, void, SDL_RenderPresent, (SDL_Renderer* renderer), (renderer))
SDL_FORWARD(sdl, int, SDL_ShowMessageBox, (const SDL_MessageBoxData* data, int* button), (data, button))
SDL_FORWARD(sdl, SDL_RWops*, SDL_RWFromConstMem, (const void* memory, int size), (memory, size))
SDL_FORWARD(sdl, int, SDL_GL_SetAttribute, (SDL_GLattr attribute, int value), (attribute, value))
SDL_FORWARD(sdl, SDL_GLContext, SDL_GL_CreateContext, (SDL_Window* window), (window))
SDL_FORWARD(sdl, void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
SDL_FORWARD(sdl, void, SDL_GL_SwapWindow, (SDL_Window* window), (window))
SDL_FORWARD(sdl, int, SDL_GL_SetSwapInterval, (int interval), (interval))

SDL_FORWARD(mixer, int, Mix_AllocateChannels, (int channels), (channels))
SDL_FORWARD(mixer, void, Mix_CloseAudio, (void), ())
SDL_FORWARD(mixer, void, Mix_FreeChunk, (Mix_Chunk* chunk), (chunk))
SDL_FORWARD(mixer, void, Mix_FreeMusic, (Mix_Music* music), (music))
SDL_FORWARD(mixer, int, Mix_HaltChannel, (int channel), (channel))
SDL_FORWARD(mixer, int, Mix_HaltMusic, (void), ())
SDL_FORWARD(mixer, Mix_Music*, Mix_LoadMUS_RW, (SDL_RWops* source, int freeSource), (source, freeSource))
SDL_FORWARD(mixer, Mix_Chunk*, Mix_LoadWAV_RW, (SDL_RWops* source, int freeSource), (source, freeSource))
SDL_FORWARD(mixer, void, Mix_Pause, (int channel), (channel))
SDL_FORWARD(mixer, void, Mix_PauseMusic, (void), ())
SDL_FORWARD(mixer, int, Mix_PausedMusic, (void), ())
SDL_FORWARD(mixer, int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops))
SDL_FORWARD(mixer, int, Mix_PlayMusic, (Mix_Music* music, int loops), (music, loops))
SDL_FORWARD(mixer, int, Mix_Playing, (int channel), (channel))
SDL_FORWARD(mixer, int, Mix_PlayingMusic, (void), ())
SDL_FORWARD(mixer, void, Mix_Quit, (void), ())
SDL_FORWARD(mixer, void, Mix_Resume, (int channel), (channel))
SDL_FORWARD(mixer, void, Mix_ResumeMusic, (void), ())
SDL_FORWARD(mixer, int, Mix_SetPanning, (int channel, Uint8 left, Uint8 right), (channel, left, right))
SDL_FORWARD(mixer, int, Mix_Volume, (int channel, int volume), (channel, volume))
SDL_FORWARD(mixer, int, Mix_VolumeMusic, (int volume), (volume))
// clang-format on
