// Which renderer draws the player's frames (--renderer): the options name it, and each host
// builds the renderer it has for it.
#pragma once

namespace player {

enum class RendererKind { Software, Gles };

}  // namespace player
