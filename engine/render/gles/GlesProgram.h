// The one shader program every GLES draw goes through: a picture sampled bilinearly inside its
// part of the texture, multiplied by a premultiplied vertex colour. Colour fills use a white
// 1 x 1 picture. Its vertex layout and uniform locations live here with the sources.
#pragma once

#include <GLES2/gl2.h>

#include <string>

namespace eng::gles {

// One vertex, as the shader reads it.
struct Vertex {
  float x, y;                // frame pixels
  float u, v;                // texture pixels
  float r, g, b, a;          // premultiplied colour
  float bx0, by0, bx1, by1;  // the part of the texture sampled, texture pixels
  float fade;                // 1: edges fade out over half a texture pixel (turned quads)
};

class GlesProgram {
 public:
  // Compiles and links on the current context; false with the GL info log in `error`.
  bool build(std::string* error);
  void release();
  // Makes it current, reading vertices from the bound array buffer.
  void use() const;

  GLuint id() const { return program_; }
  GLint frameScale() const { return frameScale_; }  // vec3: 2 / width, 2 / height, y sign
  GLint texelSize() const { return texelSize_; }    // vec2: 1 / texture width, 1 / texture height
  GLint swapRedBlue() const { return swapRedBlue_; }

 private:
  GLuint program_ = 0;
  GLint frameScale_ = -1, texelSize_ = -1, swapRedBlue_ = -1, sampler_ = -1;
};

}  // namespace eng::gles
