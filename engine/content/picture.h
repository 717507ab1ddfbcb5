#pragma once
// Pictures as content assets (content/pictures/NAME.png): the interface module declares them
// (Sprite for Image widgets, Texture for RawImage widgets); this layer loads them.
#include "engine/ui/ui_assets.h"
