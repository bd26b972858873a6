#pragma once
// The grey look of a disabled control: the same picture with every colour turned to its
// grey of equal brightness, so a disabled button keeps its shape and shading and reads as
// "not now" at a glance. Greyed pictures are kept while their originals live.
#include "engine/display.h"

engine::Color GreyOf(engine::Color c);
engine::ArtRef GreyArt(const engine::ArtRef& normal);
