// The scene the window opens on when the game's first scene cannot be opened (the build
// list names none yet, or its file is faulty): a lit yard with a few shapes, sparks and a
// HUD (a title, a fill bar, a spinning loading ring, a button), so the player sees what
// the renderer draws and where to look, rather than a black window.
#pragma once

namespace app {

/// Scene JSON in the engine's scene format.
extern const char* const kPreviewScene;

}  // namespace app
