/*
 * Compiles and links the shader pair, keeps the uniform locations and describes the vertex layout
 * to GL. build() must succeed before use(), and the locations it stores hold for that link alone.
 * Callers set the uniforms for each draw, except the sampler, which build() fixes once.
 */
#include "engine/render/gles/GlesProgram.h"

#include <cstddef>
#include <vector>

namespace eng::gles {
namespace {

// Turns frame pixels into clip space, where both axes run from -1 to 1. With a width of 800 the x
// scale is 2 / 800, so x = 200 gives 0.5 - 1 = -0.5. For y = 0 the bracket gives -1: a y sign of
// -1 puts that row at the top of the screen, while 1 puts it at GL's row 0, as offscreen targets
// need.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texel;
attribute vec4 a_color;
attribute vec4 a_bounds;
attribute float a_fade;
uniform vec3 u_frameScale;
varying vec2 v_texel;
varying vec4 v_color;
varying vec4 v_bounds;
varying float v_fade;
void main() {
  gl_Position = vec4(a_position.x * u_frameScale.x - 1.0,
                     u_frameScale.z * (a_position.y * u_frameScale.y - 1.0), 0.0, 1.0);
  v_texel = a_texel;
  v_color = a_color;
  v_bounds = a_bounds;
  v_fade = a_fade;
}
)";

// Pictures hold pixman's a8r8g8b8 words, uploaded byte for byte as RGBA, so the red and blue
// channels arrive swapped. Offscreen targets keep that order (their pixels are read back into a
// Texture as they are); the screen gets true RGBA.
constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
uniform vec2 u_texelSize;
uniform float u_swapRedBlue;
varying vec2 v_texel;
varying vec4 v_color;
varying vec4 v_bounds;
varying float v_fade;
void main() {
  // Sampling stays inside the picture's own part: its edge pixels are repeated outwards.
  vec2 t = clamp(v_texel, v_bounds.xy + 0.5, v_bounds.zw - 0.5);
  vec4 c = texture2D(u_texture, t * u_texelSize).bgra;
  if (v_fade > 0.5) {
    // As if transparent pixels lay around the part: the edge fades out over half a pixel.
    vec2 f = clamp(min(v_texel - v_bounds.xy, v_bounds.zw - v_texel) + 0.5, 0.0, 1.0);
    c *= f.x * f.y;
  }
  c *= v_color;
  gl_FragColor = u_swapRedBlue > 0.5 ? c.bgra : c;
}
)";

// Returns 0 on failure, with the reason in `error` if the caller passed one; on success the caller
// owns the shader.
GLuint compile(GLenum kind, const char* source, std::string* error) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed char, so that log.data() is a valid string even when GL reports no log.
  std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  if (error)
    *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
  glDeleteShader(shader);
  return 0;
}

// These locations tie the shader's attributes in build() to the pointers set in use(); both must
// take them from here.
enum Attribute : GLuint { kPosition, kTexel, kColor, kBounds, kFade };

}  // namespace

bool GlesProgram::build(std::string* error) {
  const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
  if (!vs) return false;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  // Attribute locations take effect at the next link, so they are bound before glLinkProgram.
  glBindAttribLocation(program_, kPosition, "a_position");
  glBindAttribLocation(program_, kTexel, "a_texel");
  glBindAttribLocation(program_, kColor, "a_color");
  glBindAttribLocation(program_, kBounds, "a_bounds");
  glBindAttribLocation(program_, kFade, "a_fade");
  glLinkProgram(program_);
  // Attached shaders are only marked for deletion and go away with the program, so nothing has to
  // remember them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    if (error) *error = std::string("shader program: ") + log;
    release();
    return false;
  }
  frameScale_ = glGetUniformLocation(program_, "u_frameScale");
  texelSize_ = glGetUniformLocation(program_, "u_texelSize");
  swapRedBlue_ = glGetUniformLocation(program_, "u_swapRedBlue");
  sampler_ = glGetUniformLocation(program_, "u_texture");
  // glUniform1i writes to the current program, hence glUseProgram first. The value stays with the
  // program: pictures must be bound to texture unit 0.
  glUseProgram(program_);
  glUniform1i(sampler_, 0);
  return true;
}

void GlesProgram::release() {
  if (program_) glDeleteProgram(program_);
  program_ = 0;
}

// The stride is the whole Vertex, 13 floats or 52 bytes, with position at byte 0, texel at 8,
// colour at 16, bounds at 32 and fade at 48. A field added to Vertex needs its own attribute here
// only if the shader reads it.
void GlesProgram::use() const {
  glUseProgram(program_);
  auto attribute = [](GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));  // NOLINT: an offset into the buffer
  };
  attribute(kPosition, 2, offsetof(Vertex, x));
  attribute(kTexel, 2, offsetof(Vertex, u));
  attribute(kColor, 4, offsetof(Vertex, r));
  attribute(kBounds, 4, offsetof(Vertex, bx0));
  attribute(kFade, 1, offsetof(Vertex, fade));
}

}  // namespace eng::gles
