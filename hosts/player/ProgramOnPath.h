// Where a program the player starts (the video's encoder) is, found as a shell finds it, before
// it is started: some systems (qemu's user mode among them) report a program that cannot be
// started only as a child that exits 127, never as a failed start.
#pragma once

#include <string>

namespace player {

// `name` itself when it holds a slash and may be run; else the first regular, executable file of
// that name in PATH's folders (an empty folder is the working one; no PATH: /usr/bin:/bin);
// "" when there is none.
std::string ProgramOnPath(const std::string& name);

}  // namespace player
