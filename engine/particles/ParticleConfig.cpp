/*
 * Turns a particle emitter's XML property list into a ParticleConfig, or into one error message.
 * Loading resolves the path and reads the text; parsing then indexes the top-level dictionary by
 * key and pulls typed values out through a Reader. The Reader keeps the first error and answers
 * every later request with its fallback, so the parser runs straight through and tests for failure
 * once at the end. The index and the text views point into the XML document, which must outlive
 * them.
 */
#include "engine/particles/ParticleConfig.h"

#include <tinyxml2.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Inflate.h"
#include "engine/platform/FileUtils.h"

namespace eng {
namespace {

// A value of the top-level dictionary, kept as the element it came from until a key asks for it.
using Dict = std::unordered_map<std::string_view, const tinyxml2::XMLElement*>;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Returns a view into the same buffer, so it lives no longer than its input; text of blanks alone
// gives an empty view.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Compares only the first four bytes, with the PNG signature or the two TIFF headers
// (little-endian II, big-endian MM). Shorter input is no picture. A match does not prove that the
// rest can be decoded.
bool looksLikePicture(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
  if (b.size() >= 4 && std::memcmp(b.data(), kPng, 4) == 0) return true;
  if (b.size() >= 4 && b[0] == 'I' && b[1] == 'I' && b[2] == 42 && b[3] == 0) return true;
  if (b.size() >= 4 && b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 42) return true;
  return false;
}

class Reader {
 public:
  // Both arguments are kept as references and must outlive the Reader.
  Reader(const std::string& name, const Dict& dict) : name_(name), dict_(dict) {}

  const std::string& error() const { return error_; }
  bool failed() const { return !error_.empty(); }
  bool has(std::string_view key) const { return dict_.count(key) != 0; }

  // Numbers may be written as <real>, <integer>, <string> holding a number, <true/> or <false/>.
  float number(std::string_view key, float fallback) {
    auto it = dict_.find(key);
    // After a failure even a key that is present yields the fallback, so values read from then on
    // mean nothing and must not be used.
    if (failed() || it == dict_.end()) return fallback;
    const tinyxml2::XMLElement* e = it->second;
    const std::string_view type = e->Name();
    if (type == "true") return 1.0f;
    if (type == "false") return 0.0f;
    if (type != "real" && type != "integer" && type != "string") {
      fail(key, "should hold a number, not <" + std::string(type) + ">");
      return fallback;
    }
    std::string_view text = trimmed(e->GetText() ? e->GetText() : "");
    // std::from_chars accepts a minus sign but no plus, so "+5" is read as "5".
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be consumed: "12px" stops at the "p" and is refused. An empty element
    // ends up here too.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
      fail(key, "holds \"" + std::string(trimmed(e->GetText() ? e->GetText() : "")).substr(0, 40) +
                    "\", which is not a number");
      return fallback;
    }
    // std::from_chars also accepts "inf" and "nan", which are refused here. The limit lies just
    // below the largest float, so the narrowing cast stays in range; 1e39 is a valid double but is
    // rejected.
    if (!std::isfinite(value) || std::fabs(value) > 3.0e38) {
      fail(key, "holds a number out of range");
      return fallback;
    }
    return static_cast<float>(value);
  }

  Ranged ranged(std::string_view key, std::string_view varianceKey, Ranged fallback = {}) {
    // Braces evaluate left to right, so a bad base value is reported before a bad variance.
    return {number(key, fallback.base), number(varianceKey, fallback.variance)};
  }

  Color4F color(const std::string& prefix, Color4F fallback) {
    // Each channel falls back on its own: with a white fallback and only the Red key given as 0,
    // the result is (0, 1, 1, 1).
    return {number(prefix + "Red", fallback.r), number(prefix + "Green", fallback.g),
            number(prefix + "Blue", fallback.b), number(prefix + "Alpha", fallback.a)};
  }

  // Text of a <string> (or <data>) value; "" when absent.
  std::string_view text(std::string_view key) {
    auto it = dict_.find(key);
    if (failed() || it == dict_.end()) return {};
    const tinyxml2::XMLElement* e = it->second;
    const std::string_view type = e->Name();
    if (type != "string" && type != "data") {
      fail(key, "should hold a <string>, not <" + std::string(type) + ">");
      return {};
    }
    return e->GetText() ? std::string_view(e->GetText()) : std::string_view();
  }

  void require(std::string_view key) {
    // Tests presence only; the type and the range are checked when the value is read.
    if (!failed() && !has(key)) fail(key, "is missing");
  }

  void fail(std::string_view key, const std::string& what) {
    // Only the first failure is stored, so the message names the original cause and not a
    // follow-up. The text must never be empty, because failed() is derived from it.
    if (!failed()) error_ = name_ + ": key \"" + std::string(key) + "\" " + what;
  }

 private:
  const std::string& name_;
  const Dict& dict_;
  std::string error_;
};

std::optional<BlendFactor> blendFactorFromGl(float value) {
  // Every GL factor is a small whole number; anything else (huge, negative, NaN) is no factor,
  // and must be refused before the conversion, which is undefined out of int's range.
  if (!(value >= 0.0f && value <= 0xffff)) return std::nullopt;
  const int v = static_cast<int>(value);
  // The round trip rejects fractions: 770.5 becomes 770, which no longer equals the input.
  if (static_cast<float>(v) != value) return std::nullopt;
  switch (v) {
    case 0:
      return BlendFactor::Zero;
    case 1:
      return BlendFactor::One;
    default:
      break;
  }
  // Covers 768 to 775, so 770 and 771 pass and 776 does not. The cast relies on the BlendFactor
  // enumerators having the GL values.
  if (v >= 0x0300 && v <= 0x0307) return static_cast<BlendFactor>(v);
  return std::nullopt;
}

// Undoes the layers in order: base64, then compression if there is any, then the picture format. A
// failure at any layer is reported on the reader under the textureImageData key and gives null.
std::shared_ptr<const Image> decodeEmbeddedPicture(std::string_view base64, Reader& reader) {
  std::string why;
  auto packed = decodeBase64(base64, &why);
  if (!packed) {
    reader.fail("textureImageData", "is not valid base64: " + why);
    return nullptr;
  }
  Compression found = Compression::None;
  auto bytes = decompressIfNeeded(*packed, kDefaultInflateLimit, &why, &found);
  if (!bytes) {
    reader.fail("textureImageData", "cannot be unpacked: " + why);
    return nullptr;
  }
  // Some tools write a bare deflate stream with no header at all; a picture never starts
  // like one of ours, so try that before giving up.
  if (found == Compression::None && !looksLikePicture(*bytes)) {
    // Starts again from the packed bytes. A failed attempt is not reported: the earlier bytes stay
    // in place, and decodeImage below gives the error.
    if (auto raw = inflateBytes(*packed, Compression::None, kDefaultInflateLimit, nullptr);
        raw && looksLikePicture(*raw)) {
      bytes = std::move(raw);
    }
  }
  auto image = decodeImage(*bytes, &why);
  if (!image) {
    reader.fail("textureImageData", "does not hold a readable PNG or TIFF picture: " + why);
    return nullptr;
  }
  return std::make_shared<const Image>(std::move(*image));
}

}  // namespace

// On failure returns nullopt and fills `error` if it is not null; on success `error` is left
// untouched. `name` is used only for messages and sourceFile, so no file is opened under it here.
std::optional<ParticleConfig> ParticleConfig::parse(std::span<const char> xml, const std::string& name,
                                                    std::string* error) {
  auto failWith = [&](std::string text) -> std::optional<ParticleConfig> {
    if (error) *error = std::move(text);
    return std::nullopt;
  };

  tinyxml2::XMLDocument doc;
  if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
    return failWith(name + ": not a readable XML property list (line " + std::to_string(doc.ErrorLineNum()) +
                    ": " + std::string(doc.ErrorName()) + ")");
  }
  const tinyxml2::XMLElement* root = doc.RootElement();
  if (!root || std::string_view(root->Name()) != "plist") {
    return failWith(name + ": not a property list (root element <" + std::string(root ? root->Name() : "") +
                    ">, expected <plist>)");
  }
  const tinyxml2::XMLElement* top = root->FirstChildElement();
  if (!top || std::string_view(top->Name()) != "dict") {
    return failWith(name + ": the property list does not hold a <dict> of emitter keys");
  }

  // Keys are views into text owned by `doc`, which is declared earlier and so destroyed later.
  Dict dict;
  for (const tinyxml2::XMLElement* e = top->FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (std::string_view(e->Name()) != "key") {
      return failWith(name + ": <" + std::string(e->Name()) + "> found where a <key> was expected (line " +
                      std::to_string(e->GetLineNum()) + ")");
    }
    const std::string_view key = trimmed(e->GetText() ? e->GetText() : "");
    const tinyxml2::XMLElement* value = e->NextSiblingElement();
    if (!value || std::string_view(value->Name()) == "key") {
      return failWith(name + ": key \"" + std::string(key) + "\" has no value (line " +
                      std::to_string(e->GetLineNum()) + ")");
    }
    dict[key] = value;  // a key given twice keeps its last value
    // Moves on to the value, so that the loop's own step lands on the next key. Nested arrays or
    // dictionaries are stored as single elements and not walked.
    e = value;
  }

  Reader r(name, dict);
  ParticleConfig c;
  c.sourceFile = name;

  r.require("maxParticles");
  r.require("particleLifespan");
  // Trimming makes a value of blanks alone count as absent, so it cannot satisfy the texture check
  // below.
  const std::string_view embedded = trimmed(r.text("textureImageData"));
  const std::string_view textureName = trimmed(r.text("textureFileName"));
  if (!r.failed() && embedded.empty() && textureName.empty()) {
    r.fail("textureFileName", "is missing, and no textureImageData is embedded");
  }

  const float type = r.number("emitterType", 0.0f);
  if (!r.failed() && type != 0.0f && type != 1.0f) r.fail("emitterType", "must be 0 (gravity) or 1 (radius)");
  // A failed read gives 0 and so Gravity; that is harmless, as the config is discarded at the end.
  c.mode = type == 1.0f ? EmitterMode::Radius : EmitterMode::Gravity;
  if (c.mode == EmitterMode::Radius) r.require("maxRadius");

  const float maxParticles = r.number("maxParticles", 0.0f);
  if (!r.failed() && (maxParticles < 0.0f || maxParticles > static_cast<float>(kMaxParticlesLimit))) {
    r.fail("maxParticles", "must be from 0 to " + std::to_string(kMaxParticlesLimit));
  }
  // The cast drops a fraction, so 10.9 becomes 10.
  if (!r.failed()) c.maxParticles = static_cast<int>(maxParticles);  // in range: the cast is defined
  c.duration = r.number("duration", kForever);
  if (c.duration < 0.0f) c.duration = kForever;  // editors write -1; any negative means the same

  c.lifespan = r.ranged("particleLifespan", "particleLifespanVariance");
  if (!r.failed() && c.lifespan.base < 0.0f) r.fail("particleLifespan", "must not be negative");
  // A rate that is given wins, even 0. Otherwise it is derived so that births over one lifespan
  // add up to the maximum: 300 particles with a lifespan of 1.5 give 200. With neither a lifespan
  // nor a variance the field keeps its default.
  if (r.has("emissionRate")) {
    c.emissionRate = r.number("emissionRate", 0.0f);
    if (!r.failed() && c.emissionRate < 0.0f) r.fail("emissionRate", "must not be negative");
  } else if (c.lifespan.base > 0.0f) {
    c.emissionRate = static_cast<float>(c.maxParticles) / c.lifespan.base;
  } else if (c.lifespan.variance != 0.0f) {
    // The editors write such files for effects whose particles live 0 to the variance: the
    // total over a lifespan of 0 would be no rate at all, and the effect would never show.
    c.emissionRate = ParticleConfig::kEveryFrame;
  }

  c.angle = r.ranged("angle", "angleVariance");
  c.startSize = r.ranged("startParticleSize", "startParticleSizeVariance");
  // Without this key the base is kForever instead of the default that the other ranges use.
  c.finishSize = r.ranged("finishParticleSize", "finishParticleSizeVariance", {kForever, 0.0f});
  c.startSpin = r.ranged("rotationStart", "rotationStartVariance");
  c.endSpin = r.ranged("rotationEnd", "rotationEndVariance");
  c.startColor = {r.color("startColor", {1, 1, 1, 1}), r.color("startColorVariance", {0, 0, 0, 0})};
  c.finishColor = {r.color("finishColor", {1, 1, 1, 1}), r.color("finishColorVariance", {0, 0, 0, 0})};
  c.sourcePosition = {r.number("sourcePositionx", 0.0f), r.number("sourcePositiony", 0.0f)};
  c.sourcePositionVariance = {r.number("sourcePositionVariancex", 0.0f),
                              r.number("sourcePositionVariancey", 0.0f)};

  // The gravity keys here and the radius keys below are read in both modes, so a malformed value
  // fails the file even when its mode does not use it.
  c.gravity = {r.number("gravityx", 0.0f), r.number("gravityy", 0.0f)};
  c.speed = r.ranged("speed", "speedVariance");
  c.radialAccel = r.ranged("radialAcceleration", "radialAccelVariance");
  c.tangentialAccel = r.ranged("tangentialAcceleration", "tangentialAccelVariance");
  c.rotationIsDir = r.number("rotationIsDir", 0.0f) != 0.0f;

  // The larger radius key fills the start and the smaller one the end; their order is not checked.
  c.startRadius = r.ranged("maxRadius", "maxRadiusVariance");
  c.endRadius = r.ranged("minRadius", "minRadiusVariance");
  c.rotatePerSecond = r.ranged("rotatePerSecond", "rotatePerSecondVariance");
  // Only exactly -1 flips; an absent key reads as 1 and does not.
  c.yFlipped = r.number("yCoordFlipped", 1.0f) == -1.0f;

  // Without the key the default blend stays. As the key is known to exist, the fallback passed to
  // number() matters only after a failure, and fail() then keeps the earlier message.
  if (r.has("blendFuncSource")) {
    if (auto f = blendFactorFromGl(r.number("blendFuncSource", 1.0f)))
      c.blend.src = *f;
    else
      r.fail("blendFuncSource", "is not a blend factor (expected a GL enum such as 1 or 770)");
  }
  if (r.has("blendFuncDestination")) {
    if (auto f = blendFactorFromGl(r.number("blendFuncDestination", 771.0f)))
      c.blend.dst = *f;
    else
      r.fail("blendFuncDestination", "is not a blend factor (expected a GL enum such as 1 or 771)");
  }

  c.textureFileName = std::string(textureName);
  // Comes after all other keys, so a file with a bad value is refused before any picture is
  // decoded. A texture name given alongside is kept as well.
  if (!r.failed() && !embedded.empty()) c.embeddedImage = decodeEmbeddedPicture(embedded, r);

  if (r.failed()) return failWith(r.error());
  return c;
}

// A path starting with '/' is used as it is; anything else goes through the FileUtils search. Each
// failure is logged and gives nullopt, so callers need not log it again.
std::optional<ParticleConfig> ParticleConfig::loadFile(const std::string& plistFile) {
  FileUtils& files = FileUtils::getInstance();
  std::string why;
  const std::string path =
      !plistFile.empty() && plistFile.front() == '/' ? plistFile : files.findFile(plistFile, &why);
  if (path.empty()) {
    Log::errorOnce("particles", "particle file \"" + plistFile + "\" cannot be read: " + why);
    return std::nullopt;
  }
  auto text = files.getStringFromFile(path, &why);
  if (!text) {
    Log::errorOnce("particles", "particle file \"" + plistFile + "\" cannot be read: " + why);
    return std::nullopt;
  }
  auto config = parse(*text, plistFile, &why);
  if (!config) {
    // The parser's message already starts with the file name, so it is not added again.
    Log::errorOnce("particles", "particle file " + why);
    return std::nullopt;
  }
  // Holds the resolved path, while sourceFile keeps the name as the caller gave it.
  config->sourcePath = path;
  return config;
}

}  // namespace eng
