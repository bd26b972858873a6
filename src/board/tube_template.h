#pragma once
// The stack template: creates a Tube and builds every display part of a stack as a child
// node, sized for one slot (InitData rescales them for the stack's capacity), with the parts
// that only some kinds show switched off.
#include <string>

#include "engine/node.h"

class Tube;

// A new stack under `parent` (null: no stack).
Tube* CreateTube(engine::Node* parent, const std::string& name);
