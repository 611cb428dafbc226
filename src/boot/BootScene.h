#pragma once
// The scene felt shows until the game's own boot and login scenes take over: the table felt,
// a title, a line of mixed Chinese and Latin text, and a dealt hand turning over.
#include "engine/Scene.h"

namespace felt {

eng::ScenePtr createBootScene();

}  // namespace felt
