#pragma once
// ItemUiFx now lives in store/item_ui_fx.h; this name is kept while callers move to it.
#include "store/item_ui_fx.h"
