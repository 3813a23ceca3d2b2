/*
 * Carries calls from C++ into the page's script and, where there is an answer, back again. The
 * EM_JS functions turn C strings into JavaScript ones and call Module.page; the functions of
 * namespace web wrap them for std::string. Host requests share one entry and sound commands
 * another, told apart by the name passed first. Text answers come back as heap buffers that
 * taken() copies and frees, yes/no answers as 1 or 0.
 */
#include "hosts/web/WebPage.h"

#include <emscripten.h>

#include <cstdlib>

// The page's side of each call is a method of Module.page (page/game.js). A string the page
// hands back is malloc'd here by the page and freed by the caller.

// clang-format off
EM_JS(void, js_present, (const std::uint8_t* rgba, int width, int height), {
  Module.page.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(int, js_store, (const char* key, const char* text), {
  return Module.page.store(UTF8ToString(key), UTF8ToString(text)) ? 1 : 0;
});
// Nothing under the key gives a null pointer, while an empty stored text gives a one-byte buffer
// with just the terminator, so the two stay distinct. The size is counted in UTF-8 bytes plus that
// terminator, not in characters.
EM_JS(char*, js_read, (const char* key), {
  const text = Module.page.read(UTF8ToString(key));
  if (text === null) return 0;
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
// String() makes text of whatever the page returns, even undefined, so the size and the copy below
// work on a string in every case.
EM_JS(char*, js_host, (const char* what, const char* a, const char* b), {
  const said = String(Module.page.host(UTF8ToString(what), UTF8ToString(a), UTF8ToString(b)));
  const size = lengthBytesUTF8(said) + 1;
  const out = _malloc(size);
  stringToUTF8(said, out, size);
  return out;
});
EM_JS(void, js_event, (const char* name, const char* json), {
  Module.page.event(UTF8ToString(name), UTF8ToString(json));
});
EM_JS(int, js_sound_exists, (const char* file), {
  return Module.page.sound.exists(UTF8ToString(file)) ? 1 : 0;
});
// One signature serves every sound command. For effectPlay a, b and c are pitch, pan and gain; for
// the volume commands a is the volume; what a command does not use arrives as zero or an empty
// string.
EM_JS(void, js_sound, (const char* what, const char* file, int id, int loop, float a, float b, float c), {
  Module.page.sound.call(UTF8ToString(what), UTF8ToString(file), id, loop !== 0, a, b, c);
});
// clang-format on

namespace web {

namespace {
// Takes over the buffer: the text is copied out before the free, and the pointer must not be used
// afterwards. Null becomes an empty string.
std::string taken(char* text) {
  if (text == nullptr) return {};
  std::string out = text;
  std::free(text);
  return out;
}

std::string host(const char* what, const std::string& a, const std::string& b = {}) {
  return taken(js_host(what, a.c_str(), b.c_str()));
}

void sound(const char* what, const std::string& file = {}, unsigned id = 0, bool loop = false, float a = 0,
           float b = 0, float c = 0) {
  js_sound(what, file.c_str(), static_cast<int>(id), loop ? 1 : 0, a, b, c);
}
}  // namespace

// The page receives a view of this memory, not a copy, width * height * 4 bytes long (16 for a 2 x
// 2 picture), so the buffer must hold that many.
void pagePresent(const std::uint8_t* rgba, int width, int height) { js_present(rgba, width, height); }

bool pageStore(const std::string& key, const std::string& text) {
  return js_store(key.c_str(), text.c_str()) != 0;
}

bool pageRead(const std::string& key, std::string& text) {
  // Null is tested before taken(), which would turn it into an empty string. On false the caller's
  // text is left as it was.
  char* read = js_read(key.c_str());
  if (read == nullptr) return false;
  text = taken(read);
  return true;
}

std::string pageShare(const std::string& file, const std::string& title) {
  return host("share", file, title);
}
std::string pageDownload(const std::string& file, const std::string& downloadName) {
  return host("download", file, downloadName);
}
std::string pageOpen(const std::string& address) { return host("open", address); }
// The page's words are dropped here, but going through host() still frees their buffer.
void pageAskExit(const std::string& question) { host("exit", question); }
void pageAdClicked(const std::string& what) { host("ad", what); }
void pageEvent(const std::string& name, const std::string& json) { js_event(name.c_str(), json.c_str()); }

bool pageSoundExists(const std::string& file) { return js_sound_exists(file.c_str()) != 0; }
void pageMusicPlay(const std::string& file, bool loop) { sound("musicPlay", file, 0, loop); }
void pageMusicStop() { sound("musicStop"); }
void pageMusicPause() { sound("musicPause"); }
void pageMusicResume() { sound("musicResume"); }
void pageMusicVolume(float volume) { sound("musicVolume", {}, 0, false, volume); }
void pageEffectPlay(unsigned id, const std::string& file, bool loop, float pitch, float pan, float gain) {
  sound("effectPlay", file, id, loop, pitch, pan, gain);
}
void pageEffectStop(unsigned id) { sound("effectStop", {}, id); }
void pageEffectsStopAll() { sound("effectsStopAll"); }
void pageEffectsPause() { sound("effectsPause"); }
void pageEffectsResume() { sound("effectsResume"); }
void pageEffectsVolume(float volume) { sound("effectsVolume", {}, 0, false, volume); }

}  // namespace web
