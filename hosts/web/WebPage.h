// The page around the game, as the C++ side reaches it: each call lands in the page's script
// (page/game.js, its `Module.page` object), which owns the canvas, Web Audio, the browser's
// storage, downloads, the share sheet and new tabs. Strings go over as UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace web {

// Puts a picture of width x height pixels (R, G, B, A bytes, rows top to bottom) into the canvas.
void pagePresent(const std::uint8_t* rgba, int width, int height);

// The browser's storage, by key. Store returns false when the browser refused (full, or storage
// switched off); read returns false when there is nothing under the key.
bool pageStore(const std::string& key, const std::string& text);
bool pageRead(const std::string& key, std::string& text);

// Host calls the browser answers. Each returns what it did, in a few words, for the log.
std::string pageShare(const std::string& file, const std::string& title);
std::string pageDownload(const std::string& file, const std::string& downloadName);
std::string pageOpen(const std::string& address);
// The exit dialog: the page asks in its own dialog (never window.confirm, which stops the page)
// and calls web_exit_answer(yes) later.
void pageAskExit(const std::string& question);
// The ad kit stand-in's banner was clicked: the page says what a real ad would do.
void pageAdClicked(const std::string& what);
// An event the page keeps for whoever watches it (the browser tests): name and JSON object.
void pageEvent(const std::string& name, const std::string& json);

// Sound, by asset file (the page reads it from the asset pack and decodes it once).
bool pageSoundExists(const std::string& file);
void pageMusicPlay(const std::string& file, bool loop);
void pageMusicStop();
void pageMusicPause();
void pageMusicResume();
void pageMusicVolume(float volume);
void pageEffectPlay(unsigned id, const std::string& file, bool loop, float pitch, float pan, float gain);
void pageEffectStop(unsigned id);
void pageEffectsStopAll();
void pageEffectsPause();
void pageEffectsResume();
void pageEffectsVolume(float volume);

}  // namespace web
