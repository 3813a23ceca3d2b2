// An H.264 MP4 of the frames a run draws, for watching what moves (steam, particles, a spoon
// sinking). Debian's ffmpeg program encodes it: the frames go to it down a pipe, one after
// another at a fixed rate, and the file name is one word of its argument list, never seen by a
// shell.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "hosts/player/VideoPicture.h"

namespace player {

struct VideoSettings {
  std::string path;           // the MP4 to write (made or overwritten)
  int width = 0, height = 0;  // the screen pictures handed to write(), pixels
  int framesPerSecond = 60;   // of game time: the video plays at the game's speed
  int shrink = 1;             // the video's sides are the screen's divided by this, 1 to 8 (VideoSide)
  // x264's trade of speed against file size; the picture's quality is the same (a fixed CRF).
  std::string preset = "veryfast";
  std::string program = "ffmpeg";  // looked up on PATH
  int threads = 1;                 // share the turning of each picture into the video's (VideoPicture)
};

class VideoWriter {
 public:
  // Starts the encoder on a file that can be written. Null with one line naming the file and
  // the cause in `error`: a folder that is missing, a path that is a folder or not a regular
  // file, no ffmpeg.
  static std::unique_ptr<VideoWriter> open(const VideoSettings& settings, std::string* error);
  // Finishes the file, as close() does, when close() was not called.
  ~VideoWriter();
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;

  // One screen picture of the settings' size, a 32-bit word a pixel (its bytes in `order`), rows
  // top to bottom `strideWords` apart. False once the encoder has gone (the disk is full, it
  // failed): close() says why.
  bool write(const std::uint32_t* words, std::size_t strideWords, PixelOrder order);
  // The last picture once more (the screen did not change, or a frame ran past several of the
  // video's); a black one before any picture.
  bool repeat();
  // Ends the video and waits for the encoder to finish the file. False with one line naming the
  // file and the cause in `error`. Once only; later calls return the same.
  bool close(std::string* error);

  std::uint64_t frames() const { return frames_; }
  const VideoSettings& settings() const { return settings_; }

 private:
  VideoWriter(VideoSettings settings, pid_t pid, int pipe, int log);
  // What the encoder said last, for the error line.
  std::string encoderSaid() const;

  VideoSettings settings_;
  pid_t pid_ = -1;
  int pipe_ = -1;  // the encoder's standard input
  int log_ = -1;   // its standard error, an unnamed file read back on failure
  VideoPicture picture_;
  std::uint64_t frames_ = 0;
  bool broken_ = false;
  bool closed_ = false;
  bool closedOk_ = false;
  std::string closeError_;
};

}  // namespace player
